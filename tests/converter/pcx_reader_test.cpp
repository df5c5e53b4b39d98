/*
 * Tests the DOS-side PCX reader and display on an emulated PC. Each fixture builds a pc::Machine
 * whose drive C is a scratch folder, writes PIC.PCX there and reads it with ReadPcxFile into one
 * PcxReader. FitsPlanes, PlaneBytesPerRow and ShowPcx then work from what that read left in the
 * reader, so a successful Read must come before them. Refusals are checked to leave no buffer and
 * no memory taken, and displays are checked against mode, palette and plane contents. The last
 * test shows each of many fixed and random files twice, once with ShowPcxPicture and once with the
 * byte-by-byte model, and requires identical adapters.
 */
#include "converter/pcx_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/converter/converter_fixture.h"
#include "tests/converter/pcx_byte_model.h"

namespace converter {
namespace {

using convtest::Bytes;
using convtest::IndexedPcx;
using convtest::PcxHeader;
using convtest::PcxHeaderBytes;
using convtest::PlanarPcx;
using convtest::WriteFile;
using pvtest::ScratchDrive;

// Sixteen RGB triples with byte i equal to i * 5 + 4, so each byte is distinct, from 4 to 239.
// Entry 1 is 19, 24, 29, which becomes DAC values 4, 6, 7 after the division by 4 in the checks.
std::array<uint8_t, 48> TestPalette() {
  std::array<uint8_t, 48> p{};
  for (size_t i = 0; i < 48; ++i) p[i] = uint8_t(i * 5 + 4);
  return p;
}

// mt19937 is fully specified by the standard, so a seed always gives the same pixels, each in 0 to
// colors - 1.
std::vector<uint8_t> RandomPixels(int count, int colors, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(static_cast<size_t>(count));
  for (uint8_t& p : pixels) p = uint8_t(random() % unsigned(colors));
  return pixels;
}

class PcxReaderTest : public ::testing::Test {
 protected:
  // The adapter is a parameter so that PcxOnEga can build the same machine with an EGA.
  explicit PcxReaderTest(pc::AdapterKind adapter = pc::AdapterKind::Vga) {
    pc::MachineSettings settings;
    settings.adapter = adapter;
    pc::DriveMount c;
    c.letter = 'C';
    c.folder = folder.path();
    settings.drives.push_back(c);
    machine = std::make_unique<pc::Machine>(settings);
    // Resizes the block at the program's PSP segment to 0x7D0, leaving the memory above it for DOS
    // allocations. That free memory is what LargestFree measures and what the reader's buffer is
    // taken from.
    machine->dos.Resize(machine->dos.PspSegment(), 0x7D0);
  }
  // The refusal, or nothing when the file was taken.
  std::optional<PcxStatus> Read(const Bytes& file) {
    // Overwrites PIC.PCX on each call, so one test can read several files in turn.
    WriteFile(folder / "PIC.PCX", file);
    return RefusalOf(ReadPcxFile(*machine, reader, "PIC.PCX"));
  }
  static std::optional<PcxStatus> RefusalOf(const PcxResult& result) {
    if (result.ok()) return std::nullopt;
    return result.error();
  }
  // Reads the largest field of the answer to a request for 0xFFFF. A before-and-after pair shows
  // whether a read or show kept or returned memory.
  uint16_t LargestFree() { return machine->dos.Allocate(0xFFFF).largest; }

  ScratchDrive folder;
  std::unique_ptr<pc::Machine> machine;
  // Shared by Read and the later FitsPlanes, PlaneBytesPerRow and ShowPcx calls.
  PcxReader reader;
};

// An empty optional means the reader took the file.
constexpr std::optional<PcxStatus> kTaken = std::nullopt;

struct StatusCase {
  const char* name;
  Bytes file;
  std::optional<PcxStatus> status;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.name;
}

Bytes Header(PcxHeader h) {
  return PcxHeaderBytes(h);
}
// The offsets used below follow the PCX header: 0 is the manufacturer byte, 2 the encoding, 64 the
// reserved byte, and 66 to 67 the little-endian bytes per line.
Bytes With(Bytes b, size_t at, uint8_t value) {
  b[at] = value;
  return b;
}
// Every pixel is colour 5.
Bytes Planar(int width, int height) {
  return PlanarPcx(width, height, std::vector<uint8_t>(size_t(width * height), 5), TestPalette());
}
// Drops the last drop bytes, so drop must not exceed the size. Cut(text, text.size() - 200) keeps
// the first 200 bytes.
Bytes Cut(Bytes b, size_t drop) {
  b.resize(b.size() - drop);
  return b;
}
// The height is the pixel count over the width, and an empty palette is passed.
Bytes Indexed(std::vector<uint8_t> pixels, int width) {
  return IndexedPcx(width, int(pixels.size()) / width, pixels, {});
}
// Only the colour layout is set, and every other header field keeps PcxHeader's defaults.
PcxHeader Kind(uint8_t bits, uint8_t planes) {
  PcxHeader h;
  h.bitsPerPixel = bits;
  h.planes = planes;
  return h;
}
Bytes WithData(Bytes header, Bytes data) {
  header.insert(header.end(), data.begin(), data.end());
  return header;
}

class PcxStatusCases : public PcxReaderTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PcxStatusCases, ReadPcxFileAnswers) {
  // Measured before the read, so a refusal that kept its buffer would show as less free memory.
  const uint16_t freeBefore = LargestFree();
  EXPECT_EQ(Read(GetParam().file), GetParam().status);
  // A refused file must leave the reader without a buffer segment and give every byte of memory
  // back.
  if (GetParam().status != kTaken) {
    EXPECT_EQ(reader.bufferSegment, 0);
    EXPECT_EQ(LargestFree(), freeBefore);
  }
}

// HeaderOnlyPrefix is 127 bytes. ZeroBytesPerLine clears both bytes of the 16-bit field.
// DataEndsEarly, NoDataAtAll and RunWithoutValue, whose last byte is a run count with no value
// after it, pass the header and fail only while decoding. 641 wide or 481 tall is TooLarge. More
// than sixteen colours in eight bits is still taken, since the display mode is chosen later.
INSTANTIATE_TEST_SUITE_P(
    Files, PcxStatusCases,
    ::testing::Values(
        StatusCase{"Planar", Planar(37, 5), kTaken}, StatusCase{"Empty", {}, PcxStatus::NotPcx},
        StatusCase{"ShorterThanHeader", Bytes(127, 0), PcxStatus::NotPcx},
        StatusCase{"HeaderOnlyPrefix", Cut(Header({}), 1), PcxStatus::NotPcx},
        StatusCase{"TextFile", Bytes(200, 'x'), PcxStatus::NotPcx},
        StatusCase{"WrongManufacturer", With(Planar(8, 1), 0, 0x0B), PcxStatus::NotPcx},
        StatusCase{"NotRunLength", With(Planar(8, 1), 2, 0), PcxStatus::NotPcx},
        StatusCase{"ReservedNotZero", With(Planar(8, 1), 64, 1), PcxStatus::NotPcx},
        StatusCase{"ZeroBytesPerLine", With(With(Planar(8, 1), 66, 0), 67, 0), PcxStatus::NotPcx},
        StatusCase{"DataEndsEarly", Cut(Planar(40, 20), 3), PcxStatus::ReadError},
        StatusCase{"NoDataAtAll", Header({}), PcxStatus::ReadError},
        StatusCase{"RunWithoutValue", WithData(Header({}), {0x01, 0x02, 0x03, 0xC1}),
                   PcxStatus::ReadError},
        StatusCase{"TwoPlanes", WithData(Header(Kind(1, 2)), Bytes(64, 0)),
                   PcxStatus::UnsupportedColors},
        StatusCase{"ThreePlanes", WithData(Header(Kind(1, 3)), Bytes(64, 0)),
                   PcxStatus::UnsupportedColors},
        StatusCase{"FivePlanes", WithData(Header(Kind(1, 5)), Bytes(64, 0)),
                   PcxStatus::UnsupportedColors},
        StatusCase{"FourBitPacked", WithData(Header(Kind(4, 1)), Bytes(64, 0)),
                   PcxStatus::UnsupportedColors},
        StatusCase{"TrueColour", WithData(Header(Kind(8, 3)), Bytes(64, 0)),
                   PcxStatus::UnsupportedColors},
        StatusCase{"Wider", Planar(641, 1), PcxStatus::TooLarge},
        StatusCase{"Taller", Planar(8, 481), PcxStatus::TooLarge},
        StatusCase{"EightBitSixteenColours", Indexed(RandomPixels(60, 16, 1), 12), kTaken},
        StatusCase{"EightBitMoreColours", Indexed(RandomPixels(60, 17, 1), 12), kTaken}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(PcxReaderTest, MissingFileCannotBeOpened) {
  // Calls ReadPcxFile directly, because Read would first write the file.
  EXPECT_EQ(RefusalOf(ReadPcxFile(*machine, reader, "NOPE.PCX")), PcxStatus::CannotOpen);
}

TEST_F(PcxReaderTest, FileLargerThanFreeMemoryIsNoMemory) {
  std::vector<uint16_t> taken;
  // Takes blocks of 0x1000 until Allocate fails, leaving too little free memory for a 640 x 480
  // file. The blocks stay taken for the rest of the test.
  for (pc::AllocResult r = machine->dos.Allocate(0x1000); r.ok(); r = machine->dos.Allocate(0x1000))
    taken.push_back(r.segment);
  EXPECT_EQ(Read(Planar(640, 480)), PcxStatus::NoMemory);
}

TEST_F(PcxReaderTest, PaddingPixelsDoNotCountAsColors) {
  // Width 3 in lines of 4 bytes: the fourth byte is padding and may hold anything.
  PcxHeader h = Kind(8, 1);
  h.width = 3;
  h.height = 1;
  h.bytesPerLine = 4;
  // 150 lies only in the padding byte, so the picture still fits the sixteen colours of the
  // planes.
  EXPECT_EQ(Read(WithData(Header(h), {1, 2, 3, 150})), kTaken);
  EXPECT_TRUE(FitsPlanes(reader));
  // Three pixels need one byte per plane row.
  EXPECT_EQ(PlaneBytesPerRow(reader), 1);
}

TEST_F(PcxReaderTest, FourPlanesLandInTheirBitPlanesWithTheHeaderColors) {
  const int width = 37, height = 5;
  std::vector<uint8_t> pixels = RandomPixels(width * height, 16, 7);
  ASSERT_EQ(Read(PlanarPcx(width, height, pixels, TestPalette())), kTaken);
  // Measured after the read, while the reader still holds its buffer.
  const uint16_t freeBefore = LargestFree();
  ASSERT_TRUE(ShowPcx(*machine, reader).ok());
  EXPECT_EQ(machine->video.CurrentMode(), 0x12);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(machine->vga.PixelAt(x, y), pixels[size_t(y * width + x)]) << x << "," << y;
  const std::array<uint8_t, 48> palette = TestPalette();
  for (uint8_t i = 0; i < 16; ++i) {
    // AttributePalette gives the DAC register for colour i. The header's 8-bit values are divided
    // by 4 because the DAC holds 6 bits per channel.
    pc::DacColor c = machine->vga.Dac(machine->vga.AttributePalette(i));
    EXPECT_EQ(c, (pc::DacColor{uint8_t(palette[3 * i] / 4), uint8_t(palette[3 * i + 1] / 4),
                               uint8_t(palette[3 * i + 2] / 4)}));
  }
  // ShowPcx must leave the sequencer and graphics registers as it found them.
  EXPECT_TRUE(machine->vga.RegistersInDefaultState());
  EXPECT_EQ(reader.bufferSegment, 0);
  // ShowPcx frees the file buffer, so more memory is free afterwards than before the show.
  EXPECT_GT(LargestFree(), freeBefore);
  EXPECT_EQ(reader.picture.header.info.width, width);
  EXPECT_EQ(PlaneBytesPerRow(reader), 6);
}

TEST_F(PcxReaderTest, RunCrossingAPlaneLineEndIsStoredWholeAndTheNextLineStartsAfresh) {
  PcxHeader h;
  h.width = 16;
  h.height = 1;
  h.bytesPerLine = 2;
  // Plane 0: a run of three FFh (one past the line end); planes 1-3 follow.
  ASSERT_EQ(Read(WithData(Header(h), {0xC3, 0xFF, 0x0F, 0x0F, 0xC2, 0x00, 0xC2, 0xF0})), kTaken);
  ASSERT_TRUE(ShowPcx(*machine, reader).ok());
  const uint8_t expected[4] = {0xFF, 0x0F, 0x00, 0xF0};
  for (int plane = 0; plane < 4; ++plane)
    for (uint32_t offset = 0; offset < 2; ++offset)
      EXPECT_EQ(machine->vga.PlaneByte(plane, offset), expected[plane]) << plane;
  // The second display row starts 80 bytes in, at 640 pixels of 8 per byte.
  EXPECT_EQ(machine->vga.PlaneByte(0, 80), 0x00);  // nothing ran into the next row
}

TEST_F(PcxReaderTest, OnePlaneOfOneBitShowsWhiteOnBlack) {
  PcxHeader h = Kind(1, 1);
  h.width = 16;
  h.height = 2;
  // Row 0 is the literal bytes A5 0F, and row 1 is C2 81, two bytes of 81h.
  ASSERT_EQ(Read(WithData(Header(h), {0xA5, 0x0F, 0xC2, 0x81})), kTaken);
  ASSERT_TRUE(ShowPcx(*machine, reader).ok());
  const uint16_t rows[2] = {0xA50F, 0x8181};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(machine->vga.PixelAt(x, y), (rows[y] >> (15 - x)) & 1 ? 15 : 0) << x << "," << y;
  EXPECT_EQ(PlaneBytesPerRow(reader), 2);
}

TEST_F(PcxReaderTest, EightBitSixteenColorPictureIsSpreadOverThePlanes) {
  const int width = 21, height = 3;
  // Eight-bit pixels limited to 0 to 15, so the reader spreads them over the four planes of mode
  // 12h.
  std::vector<uint8_t> pixels = RandomPixels(width * height, 16, 3);
  std::array<uint8_t, 768> palette{};
  // The palette counts down from 255, so entry 1's red is 252 and expects DAC value 63.
  for (size_t i = 0; i < 768; ++i) palette[i] = uint8_t(255 - i % 256);
  Bytes file = IndexedPcx(width, height, pixels, palette);
  ASSERT_EQ(Read(file), kTaken);
  ASSERT_TRUE(ShowPcx(*machine, reader).ok());
  EXPECT_EQ(machine->video.CurrentMode(), 0x12);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(machine->vga.PixelAt(x, y), x < width ? pixels[size_t(y * width + x)] : 0)
          << x << "," << y;
  for (uint8_t i = 0; i < 16; ++i) {
    pc::DacColor c = machine->vga.Dac(machine->vga.AttributePalette(i));
    EXPECT_EQ(c.red, palette[3 * i] / 4);
    EXPECT_EQ(c.blue, palette[3 * i + 2] / 4);
  }
  EXPECT_TRUE(machine->vga.RegistersInDefaultState());
  EXPECT_EQ(PlaneBytesPerRow(reader), 3);
}

struct ModeCase {
  // rowBytes is the byte length of one display row in the chosen mode: 320 or 640.
  int width, height;
  pc::DisplayKind display;
  uint32_t rowBytes;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.width << 'x' << c.height;
}

class PcxModeChoice : public PcxReaderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PcxModeChoice, ManyColorsUseA256ColorModeAndItsPalette) {
  const ModeCase& m = GetParam();
  std::vector<uint8_t> pixels = RandomPixels(m.width * m.height, 256, 9);
  // Guarantees at least one colour above 15, so FitsPlanes is false whatever the random pixels
  // hold.
  pixels[0] = 200;
  std::array<uint8_t, 768> palette{};
  for (size_t i = 0; i < 768; ++i) palette[i] = uint8_t(i * 7);
  ASSERT_EQ(Read(IndexedPcx(m.width, m.height, pixels, palette)), kTaken);
  EXPECT_FALSE(FitsPlanes(reader));
  ASSERT_TRUE(ShowPcx(*machine, reader).ok());
  EXPECT_EQ(machine->vga.Display(), m.display);
  // Chain-4: byte n of the 64 KiB window is plane n % 4, offset n / 4. Rows past the
  // window wrap to its top, later rows over earlier ones.
  std::vector<int> expected(65536, 0);
  // Whole plane lines are stored, the padding byte of an odd width included.
  const uint32_t bytesPerLine = uint32_t(m.width + 1) & ~1u;
  for (uint32_t y = 0; y < uint32_t(m.height); ++y)
    for (uint32_t x = 0; x < bytesPerLine; ++x)
      expected[(y * m.rowBytes + x) & 0xFFFF] =
          x < uint32_t(m.width) ? pixels[size_t(y * uint32_t(m.width) + x)] : 0;
  // A step of 97 is 1 modulo 4, so the sampled bytes cycle through all four planes.
  for (uint32_t n = 0; n < 65536; n += 97)
    ASSERT_EQ(machine->vga.PlaneByte(int(n % 4), n / 4), expected[n]) << n;
  for (int n : {0, 17, 255})
    EXPECT_EQ(machine->vga.Dac(uint8_t(n)).green, uint8_t(palette[size_t(3 * n + 1)]) / 4);
}

// A 320 x 200 picture fits mode 13h. One more column or row needs the chained 640 x 400 mode with
// 640-byte rows.
INSTANTIATE_TEST_SUITE_P(Sizes, PcxModeChoice,
                         ::testing::Values(ModeCase{320, 200, pc::DisplayKind::Chained320x200, 320},
                                           ModeCase{321, 200, pc::DisplayKind::Chained640x400, 640},
                                           ModeCase{320, 201, pc::DisplayKind::Chained640x400,
                                                    640}));

class PcxOnEga : public PcxReaderTest {
 protected:
  // The same machine and drive as the base fixture, with an EGA adapter.
  PcxOnEga() : PcxReaderTest(pc::AdapterKind::Ega) {}
};

TEST_F(PcxOnEga, LargeManyColorPictureWithoutVesaFails) {
  // The read accepts the file, and the refusal comes only from ShowPcx, which needs a VESA mode
  // for a 256-colour picture wider than 320.
  ASSERT_EQ(Read(IndexedPcx(400, 2, RandomPixels(800, 256, 1), {})), kTaken);
  ShowPcxResult result = ShowPcx(*machine, reader);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), ShowPcxFailure::VesaUnsupported);
}

TEST_F(PcxReaderTest, FileOver64KiBDecodesAcrossTheBoundaries) {
  // Random pixels hardly compress: about 190 KiB of data.
  std::vector<uint8_t> pixels = RandomPixels(640 * 480, 16, 11);
  Bytes file = PlanarPcx(640, 480, pixels, TestPalette());
  // More than two segments of data, so the decode must cross at least two 64 KiB boundaries.
  ASSERT_GT(file.size(), 2u * 65536u);
  ASSERT_EQ(Read(file), kTaken);
  // The reader keeps the file's full length, not a value truncated to 16 bits.
  EXPECT_EQ(reader.fileSize, file.size());
  ASSERT_TRUE(ShowPcx(*machine, reader).ok());
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(machine->vga.PixelAt(x, y), pixels[size_t(y * 640 + x)]) << x << "," << y;
}

// A file the header already refuses is read no further: reading it costs the same
// virtual time (every DOS call and every byte read is charged) however long it is.
TEST_F(PcxReaderTest, AFileTheHeaderRefusesCostsOneShortRead) {
  Bytes text(188000, 'x');
  PcxHeader wide;
  wide.width = 641;
  struct Case {
    // Only the data after the header differs, so both files get the same verdict from the header
    // check.
    Bytes large, small;  // the same header, but for the lengths
    PcxStatus status;
  };
  // Text of 188000 bytes against its first 200, and an eight-bit three-plane header and a 641-wide
  // header, each with 150000 against 10 data bytes.
  for (const Case& c :
       {Case{text, Cut(text, text.size() - 200), PcxStatus::NotPcx},
        Case{WithData(Header(Kind(8, 3)), Bytes(150000, 0)),
             WithData(Header(Kind(8, 3)), Bytes(10, 0)), PcxStatus::UnsupportedColors},
        Case{WithData(Header(wide), Bytes(150000, 0)), WithData(Header(wide), Bytes(10, 0)),
             PcxStatus::TooLarge}}) {
    ASSERT_GT(c.large.size(), 100000u);
    // The machine's clock is virtual, so equal costs mean no extra byte of the large file was
    // read.
    auto cost = [&](const Bytes& file) {
      uint64_t before = machine->clock.Now();
      EXPECT_EQ(Read(file), c.status) << file.size();
      return machine->clock.Now() - before;
    };
    EXPECT_EQ(cost(c.large), cost(c.small)) << int(c.status);
  }
}

// --- block writes against byte writes ------------------------------------------------------

// Everything of the adapter a program or the screen can tell apart.
void ExpectSameAdapter(pc::Machine& byBytes, pc::Machine& byBlocks, const std::string& what) {
  // Adds the case's name and number to every failure below.
  SCOPED_TRACE(what);
  EXPECT_EQ(byBytes.clock.Now(), byBlocks.clock.Now());
  EXPECT_EQ(byBytes.vga.ChangeCount(), byBlocks.vga.ChangeCount());
  EXPECT_EQ(byBytes.vga.Display(), byBlocks.vga.Display());
  EXPECT_EQ(byBytes.video.CurrentMode(), byBlocks.video.CurrentMode());
  // The latches hold the last read's data. In the dirtied cases, Read(7) loads them, and both
  // paths must leave the same values.
  EXPECT_EQ(byBytes.vga.Latches(), byBlocks.vga.Latches());
  EXPECT_TRUE(std::equal(byBytes.vga.PlaneWords(), byBytes.vga.PlaneWords() + pc::Vga::kPlaneBytes,
                         byBlocks.vga.PlaneWords()));
  for (uint8_t i = 0; i < 16; ++i) EXPECT_EQ(byBytes.vga.Graphics(i), byBlocks.vga.Graphics(i));
  for (uint8_t i = 0; i < 8; ++i) EXPECT_EQ(byBytes.vga.Sequencer(i), byBlocks.vga.Sequencer(i));
  for (uint8_t i = 0; i < pc::Vga::kAttributeRegisters; ++i)
    EXPECT_EQ(byBytes.vga.AttributeRegister(i), byBlocks.vga.AttributeRegister(i));
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(byBytes.vga.Dac(uint8_t(i)), byBlocks.vga.Dac(uint8_t(i)));
  // Reading the index ports back checks that both paths leave the same register selected, not only
  // the same register values.
  for (uint16_t port :
       {pc::vgareg::kSequencerIndex, pc::vgareg::kGraphicsIndex, pc::vgareg::kDacWriteIndex})
    EXPECT_EQ(byBytes.vga.In(port), byBlocks.vga.In(port)) << port;
}

// A header of a kind the converter takes and data of random runs and values, long
// enough for every row; eight-bit pictures with colours 0-15 only in half the cases.
Bytes RandomPcx(std::mt19937& random) {
  PcxHeader h;
  // Kind 0 is one 1-bit plane, kind 1 is four 1-bit planes, and kind 2 is one 8-bit plane.
  const int kind = int(random() % 3);
  h.bitsPerPixel = kind == 2 ? 8 : 1;
  h.planes = kind == 1 ? 4 : 1;
  h.width = uint16_t(1 + random() % 640);
  h.height = uint16_t(1 + random() % 480);
  // Eight bits: lines of the width or longer, some longer than any display row.
  const uint16_t extra = uint16_t(random() % 3 == 0 ? random() % 700 : 0);
  h.bytesPerLine = kind == 2 ? uint16_t(h.width + extra) : uint16_t(1 + random() % 80);
  for (uint8_t& b : h.palette) b = uint8_t(random());
  Bytes file = PcxHeaderBytes(h);
  const bool sixteen = kind == 2 && random() % 2 == 0;
  auto value = [&] { return uint8_t(sixteen ? random() % 16 : random()); };
  // Plane lines to fill: four per row for the planar kind, one otherwise.
  const size_t lines = size_t(h.height) * (h.planes == 1 ? 1 : 4);
  // Appends batches of random data until DecodePcx takes the file, that is until every line has
  // data. Each batch holds lines * bytesPerLine / 8 + 16 items.
  while (!DecodePcx(file).ok()) {
    for (size_t i = 0; i < lines * h.bytesPerLine / 8 + 16; ++i) {
      // A quarter of the items are runs of 0 to 63 copies. Literal values of C0h and above are
      // skipped, because the decoder would read them as run counts.
      if (random() % 4 == 0) {
        file.push_back(uint8_t(0xC0 | random() % 64));
        file.push_back(value());
      } else if (uint8_t v = value(); v < 0xC0) {
        file.push_back(v);
      }
    }
  }
  // Two thirds of the eight-bit files get a palette marker. A quarter of those get only 500 bytes,
  // short of the 768 a palette needs, so no palette is used.
  if (kind == 2 && random() % 3 != 0) {
    file.push_back(0x0C);
    for (int i = 0; i < (random() % 4 == 0 ? 500 : 768); ++i) file.push_back(uint8_t(random()));
  }
  return file;
}

struct ShowCase {
  const char* name;
  Bytes file;
};

std::vector<ShowCase> ShowCases() {
  std::vector<ShowCase> cases;
  std::array<uint8_t, 768> palette{};
  for (size_t i = 0; i < 768; ++i) palette[i] = uint8_t(i * 7);
  // Two rows of 2-byte plane lines, so the runs in its data cross line ends and include a run of
  // zero count.
  PcxHeader crossing;
  crossing.width = 16;
  crossing.height = 2;
  crossing.bytesPerLine = 2;
  cases.push_back(
      {"PlanarFullScreen", PlanarPcx(640, 480, RandomPixels(640 * 480, 16, 1), TestPalette())});
  cases.push_back(
      {"RunsCrossingLineEnds",
       WithData(Header(crossing), {0xFF, 0xAA, 0x0F, 0xC0, 0x33, 0x0F, 0xC2, 0x00, 0xC2, 0xF0, 0xC5,
                                   0x81, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07})});
  PcxHeader mono = Kind(1, 1);
  mono.width = 640;
  mono.height = 3;
  mono.bytesPerLine = 80;
  Bytes monoData;
  // Each FF 5A pair is a run of 63 bytes of 5Ah. Two runs make 126 bytes against 80-byte lines, so
  // runs cross row ends, and six runs of 378 bytes cover all 240.
  for (int i = 0; i < 6; ++i) monoData.insert(monoData.end(), {0xFF, 0x5A});  // past the row
  cases.push_back({"MonochromeRunsPastTheRow", WithData(Header(mono), monoData)});
  cases.push_back({"EightBitSpread", IndexedPcx(21, 3, RandomPixels(63, 16, 3), palette)});
  cases.push_back({"EightBitMode13h", IndexedPcx(320, 200, RandomPixels(64000, 256, 4), palette)});
  // 300 rows of 640 bytes exceed the 64 KiB window, so later rows wrap over earlier ones.
  cases.push_back(
      {"EightBitWrapsIn640x400", IndexedPcx(640, 300, RandomPixels(640 * 300, 256, 5), palette)});
  // A fixed seed keeps the random cases the same on every run.
  std::mt19937 random(2024);
  for (int i = 0; i < 60; ++i) {
    cases.push_back({"Random", RandomPcx(random)});
  }
  return cases;
}

TEST(PcxBlockWrites, LeaveTheAdapterAsByteWritesDo) {
  int index = 0;
  for (const ShowCase& c : ShowCases()) {
    const std::string what = std::string(c.name) + " " + std::to_string(index);
    auto decoded = DecodePcx(c.file);
    ASSERT_TRUE(decoded.ok()) << what;
    // Two default machines, one per display path, which must start identical.
    pc::Machine byBytes, byBlocks;
    // Start from a screen and registers some earlier routine left in every other case.
    if (index++ % 2 == 1) {
      for (pc::Machine* m : {&byBytes, &byBlocks}) {
        m->video.SetMode(0x12);
        m->vga.Write(7, 0x3C);
        m->vga.Read(7);
        m->vga.WriteGraphics(pc::vgareg::kBitMask, 0x5A);
        m->vga.WriteGraphics(pc::vgareg::kDataRotate, 0x18);
      }
    }
    ASSERT_TRUE(convtest::ShowPcxByteByByte(byBytes, c.file, decoded.value())) << what;
    ASSERT_TRUE(ShowPcxPicture(byBlocks, decoded.value()).ok()) << what;
    ExpectSameAdapter(byBytes, byBlocks, what);
    // Stops at the first case that fails, so one difference does not repeat for every case after
    // it.
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace converter
