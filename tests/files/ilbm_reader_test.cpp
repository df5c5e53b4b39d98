// The ILBM reader against files made byte by byte: the layouts other programs write
// (chunks in any order, short colour maps, odd widths, mask planes, odd chunks), and
// every way a file is refused, after which nothing the caller sees may have changed.
#include "files/ilbm_reader.h"

#include <gtest/gtest.h>

#include "files/ilbm_header.h"
#include "tests/files/files_fixture.h"

namespace files::testing {
namespace {

// Every buffer byte starts as 0xA5, so any byte a load writes or clears shows up.
constexpr uint8_t kOldBufferByte = 0xA5;
// No test file has this size, so a refused load that still changed size_ is caught.
constexpr PictureSize kOldSize = {1, 2, 3};

class ReaderTest : public MachineTest {
 protected:
  // The mode's colours are read before Scramble. ExpectColors wants these colours back for every
  // index the file's map does not cover, not the scrambled ones.
  explicit ReaderTest(uint16_t rows = 480) : MachineTest(rows) {
    defaults_ = Colors();  // mode 12h's own colours
    Scramble();
    FillBuffers(kOldBufferByte);
    size_ = kOldSize;
  }

  // Colours that no file in these tests sets, so that every colour a load sets shows.
  void Scramble() {
    // Writes the DAC register that each palette register selects, giving red 1, green 2 and blue
    // i.
    for (int i = 0; i < 16; ++i) {
      machine().video.SetDacRegister(machine().video.ReadPaletteRegister(uint8_t(i)), 1, 2,
                                     uint8_t(i));
    }
  }

  void ExpectPicture(int width, int height) {
    // For example, a width of 100 gives 13 bytes. Byte 12 counts as covered even though only its
    // top four bits are picture, so the load may write that whole byte.
    int bytesPerRow = (width + 7) / 8;
    EXPECT_EQ(size_, (PictureSize{uint16_t(width), uint16_t(height), uint16_t(bytesPerRow)}));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(BufferPixel(x, y), PatternPixel(x, y)) << "pixel " << x << "," << y;
      }
    }
    // Buffer bytes the picture does not cover keep their old contents.
    for (int plane = 0; plane < 4; ++plane) {
      for (uint32_t offset = 0; offset < BufferBytes(); ++offset) {
        // A byte is covered when its row is inside the height and its column is inside bytesPerRow
        // of the 80-byte buffer row.
        bool covered = int(offset / 80) < height && int(offset % 80) < bytesPerRow;
        if (!covered) {
          ASSERT_EQ(Plane(plane)[offset], kOldBufferByte) << "offset " << offset;
        }
      }
    }
  }

  void ExpectColors(const std::vector<uint8_t>& map) {
    int entries = int(map.size() / 3);
    for (int i = 0; i < 16; ++i) {
      pc::DacColor expected = defaults_[size_t(i)];
      // Each map entry is expected shifted right by two into the six-bit DAC. Indices past the map
      // keep the mode's colour.
      if (i < entries && i < 16) {
        expected = {uint8_t(map[3 * i] >> 2), uint8_t(map[3 * i + 1] >> 2),
                    uint8_t(map[3 * i + 2] >> 2)};
      }
      EXPECT_EQ(Color(i), expected) << "colour " << i;
    }
  }

  std::array<pc::DacColor, 16> defaults_{};
};

struct GoodFile {
  const char* name;
  int width, height;
  // -1 leaves the CMAP chunk out. Zero writes an empty CMAP chunk.
  int colorEntries;  // -1: no CMAP chunk
  uint8_t masking;
  // Whether the CMAP chunk comes before or after the BODY chunk.
  enum Order { CmapFirst, CmapAfterBody } order;
  // An ANNO chunk of five bytes, which makes the builder add a pad byte.
  bool oddChunkBeforeBody;
};

void PrintTo(const GoodFile& c, std::ostream* os) {
  *os << c.name;
}

class GoodFiles : public ReaderTest, public ::testing::WithParamInterface<GoodFile> {};

TEST_P(GoodFiles, LoadPictureAndColors) {
  const GoodFile& c = GetParam();
  std::vector<uint8_t> map =
      c.colorEntries >= 0 ? ColorMap(c.colorEntries) : std::vector<uint8_t>{};
  std::vector<uint8_t> body = Body(c.width, c.height, PatternPixel, /*maskPlane=*/c.masking == 1);
  FormBuilder form;
  form.Chunk("BMHD", Bmhd({uint16_t(c.width), uint16_t(c.height), 4, c.masking, 0}));
  if (c.colorEntries >= 0 && c.order == GoodFile::CmapFirst) form.Chunk("CMAP", map);
  if (c.oddChunkBeforeBody) form.Chunk("ANNO", {'o', 'd', 'd', '!', '!'});
  form.Chunk("BODY", body);
  if (c.colorEntries >= 0 && c.order == GoodFile::CmapAfterBody) form.Chunk("CMAP", map);
  WriteBytes(folder() / "PIC.LBM", form.Bytes());
  // The largest free block must be the same after the load, showing the load gave back the memory
  // it took.
  uint16_t freeBefore = LargestFreeBlock();

  LoadResult result = Load("PIC.LBM");

  ASSERT_TRUE(result.ok()) << int(result.error());
  ExpectPicture(c.width, c.height);
  ExpectColors(map);
  EXPECT_EQ(LargestFreeBlock(), freeBefore);
}

// OddWidth uses 100 pixels: file rows are 14 bytes and buffer rows 13. ShortCmap sets only five
// colours. NoCmap sets none. LongCmap uses only the first 16 of 32 entries. A masking of 1 adds a
// mask plane to each row, while 2 adds none. 632 pixels give 79 picture bytes in an 80-byte file
// row.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GoodFiles,
    ::testing::Values(GoodFile{"Full", 640, 480, 16, 0, GoodFile::CmapFirst, false},
                      GoodFile{"Half", 320, 200, 16, 0, GoodFile::CmapFirst, false},
                      GoodFile{"OddWidth", 100, 37, 16, 0, GoodFile::CmapFirst, false},
                      GoodFile{"CmapAfterBody", 64, 10, 16, 0, GoodFile::CmapAfterBody, false},
                      GoodFile{"ShortCmap", 48, 5, 5, 0, GoodFile::CmapFirst, false},
                      GoodFile{"NoCmap", 48, 5, -1, 0, GoodFile::CmapFirst, false},
                      GoodFile{"LongCmap", 16, 3, 32, 0, GoodFile::CmapFirst, false},
                      GoodFile{"OddChunk", 24, 9, 16, 0, GoodFile::CmapFirst, true},
                      GoodFile{"MaskPlane", 33, 7, 16, 1, GoodFile::CmapFirst, false},
                      GoodFile{"TransparentColour", 33, 7, 16, 2, GoodFile::CmapFirst, false},
                      GoodFile{"NarrowEvenRow", 632, 4, 16, 0, GoodFile::CmapFirst, true}),
    [](const auto& info) { return std::string(info.param.name); });

// What the paint program writes: BODY at offset 138, right after a 26-byte TEXT chunk.
TEST_F(ReaderTest, LoadsTheSavedLayout) {
  // The saved header template, with the test's colour map copied over it at kColorMapOffset.
  IlbmHeader header = kIlbmHeaderTemplate;
  std::vector<uint8_t> map = ColorMap(16);
  std::copy(map.begin(), map.end(), header.begin() + kColorMapOffset);
  std::vector<uint8_t> file(header.begin(), header.end());
  std::vector<uint8_t> body = Body(640, 480, PatternPixel);
  file.insert(file.end(), body.begin(), body.end());
  ASSERT_EQ(file.size(), kSavedFileBytes);
  WriteBytes(folder() / "SAVED.LBM", file);

  // The file was written as SAVED.LBM and is found under a lower-case name.
  ASSERT_TRUE(Load("saved.lbm").ok());
  ExpectPicture(640, 480);
  ExpectColors(map);
}

TEST_F(ReaderTest, EmptyPictureStillSetsColorsAndSize) {
  // A zero width, a zero height, or both: the size and colours must still be set, and no buffer
  // byte changed.
  for (auto [width, height] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{12, 0}}) {
    // Scrambled again on each round, so colours set by the round before cannot pass for this one.
    Scramble();
    std::vector<uint8_t> map = ColorMap(16);
    WriteBytes(folder() / "EMPTY.LBM", FormBuilder()
                                           .Chunk("BMHD", Bmhd({uint16_t(width), uint16_t(height)}))
                                           .Chunk("CMAP", map)
                                           .Chunk("BODY", {})
                                           .Bytes());
    ASSERT_TRUE(Load("EMPTY.LBM").ok()) << width << "x" << height;
    ExpectPicture(width, height);
    ExpectColors(map);
  }
}

// A picture without pixels needs no BODY at all.
TEST_F(ReaderTest, EmptyPictureWithoutBody) {
  std::vector<uint8_t> map = ColorMap(16);
  WriteBytes(folder() / "NOBODY.LBM",
             FormBuilder().Chunk("BMHD", Bmhd({0, 12})).Chunk("CMAP", map).Bytes());
  ASSERT_TRUE(Load("NOBODY.LBM").ok());
  ExpectPicture(0, 12);
  ExpectColors(map);
}

TEST_F(ReaderTest, ClearFirstWhitensWhatThePictureDoesNotCover) {
  WriteBytes(
      folder() / "SMALL.LBM",
      FormBuilder().Chunk("BMHD", Bmhd({20, 3})).Chunk("BODY", Body(20, 3, PatternPixel)).Bytes());
  ASSERT_TRUE(Load("SMALL.LBM", ClearFirst{true, 0xFF}).ok());
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // File rows of 20 pixels take 4 bytes and buffer rows 3, so pixels 20 to 23 of rows 0 to 2
      // get the zero padding bits of the file. Every other pixel is the 0xFF fill in all four
      // planes, which is colour 15.
      uint8_t expected = (y < 3 && x < 20) ? PatternPixel(x, y) : (x < 24 && y < 3) ? 0 : 15;
      ASSERT_EQ(BufferPixel(x, y), expected) << x << "," << y;
    }
  }
}

// --- refusals -----------------------------------------------------------------------------

struct BadFile {
  const char* name;
  LoadStatus status;
  // With no bytes function, no file is written, and the load must report that it cannot open the
  // file.
  std::function<std::vector<uint8_t>()> bytes;  // null: no file at all
};

void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

// The BODY is capped at 640 columns, so a header that claims a greater width still gets a body to
// go with it.
std::vector<uint8_t> Picture(BmhdFields fields, int bodyRows = -1) {
  int rows = bodyRows < 0 ? fields.height : bodyRows;
  int width = std::min<int>(fields.width, 640);
  return FormBuilder()
      .Chunk("BMHD", Bmhd(fields))
      .Chunk("CMAP", ColorMap(16))
      .Chunk("BODY", Body(width, rows, PatternPixel))
      .Bytes();
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// A static list, so the cases given to ValuesIn stay alive for the whole run.
const std::vector<BadFile>& BadFileCases() {
  static const std::vector<BadFile> cases = {
      {"Missing", LoadStatus::CannotOpen, nullptr},
      {"Empty", LoadStatus::NotIlbm, [] { return std::vector<uint8_t>{}; }},
      {"Text", LoadStatus::NotIlbm,
       [] {
         std::string text = "Dit is een gewone tekst, geen plaatje.\r\n";
         return std::vector<uint8_t>(text.begin(), text.end());
       }},
      {"NotIlbmType", LoadStatus::NotIlbm,
       [] {
         // A form whose type is "PBM " rather than ILBM.
         return FormBuilder().Chunk("BMHD", Bmhd({8, 1})).Bytes("PBM ");
       }},
      {"FirstChunkNotBmhd", LoadStatus::NotIlbm,
       [] {
         // A valid BMHD that is not the first chunk must still be refused.
         return FormBuilder()
             .Chunk("CMAP", ColorMap(16))
             .Chunk("BMHD", Bmhd({8, 1}))
             .Chunk("BODY", Body(8, 1, PatternPixel))
             .Bytes();
       }},
      {"ShortBmhd", LoadStatus::NotIlbm,
       [] { return FormBuilder().Chunk("BMHD", std::vector<uint8_t>(10, 0)).Bytes(); }},
      {"CompressedEightPlanes", LoadStatus::Compressed,
       [] {
         return Picture({16, 2, 8, 0, 1});
       }},
      {"CompressedFourPlanes", LoadStatus::Compressed,
       [] {
         return Picture({16, 2, 4, 0, 1});
       }},
      {"ThreePlanes", LoadStatus::NotSixteenColours,
       [] {
         return Picture({16, 2, 3, 0, 0});
       }},
      {"EightPlanes", LoadStatus::NotSixteenColours,
       [] {
         return Picture({16, 2, 8, 0, 0});
       }},
      {"TooWide", LoadStatus::TooBig,
       [] {
         return Picture({641, 2});
       }},
      {"TooHigh", LoadStatus::TooBig,
       [] {
         return Picture({16, 481});
       }},
      {"NoBody", LoadStatus::NotIlbm,
       [] {
         return FormBuilder().Chunk("BMHD", Bmhd({16, 2})).Chunk("CMAP", ColorMap(16)).Bytes();
       }},
      {"BodyTooShort", LoadStatus::NotIlbm,
       [] {
         return Picture({16, 4}, 3);
       }},
      {"MaskPlaneMissing", LoadStatus::NotIlbm,
       [] {
         return FormBuilder()
             .Chunk("BMHD", Bmhd({16, 4, 4, 1, 0}))
             .Chunk("BODY", Body(16, 4, PatternPixel))
             .Bytes();
       }},
      {"CutInBody", LoadStatus::NotIlbm,
       [] {
         std::vector<uint8_t> bytes = Picture({64, 20});
         // CMAP comes before BODY in Picture, so cutting seven bytes off the end cuts into the
         // BODY.
         return Cut(bytes, bytes.size() - 7);
       }},
      {"CutInBmhd", LoadStatus::NotIlbm,
       [] {
         // 12 bytes of form header and 8 of chunk header leave 10 of the 20 BMHD bytes.
         return Cut(Picture({64, 20}), 30);
       }},
      {"CutAfterBmhdTag", LoadStatus::NotIlbm,
       [] {
         // The form header plus the BMHD tag, with its length missing.
         return Cut(Picture({64, 20}), 16);
       }},
      {"ChunkPastTheForm", LoadStatus::NotIlbm,
       [] {
         // An ANNO chunk that claims 0x7FFFFFFF bytes but has only two after it.
         return FormBuilder()
             .Chunk("BMHD", Bmhd({16, 1}))
             .Chunk("BODY", Body(16, 1, PatternPixel))
             .Raw({'A', 'N', 'N', 'O', 0x7F, 0xFF, 0xFF, 0xFF, 'x', 'y'})
             .Bytes();
       }},
      {"FormLongerThanFile", LoadStatus::NotIlbm,
       [] {
         std::vector<uint8_t> bytes = Picture({16, 1});
         bytes[4] = 0x00;
         bytes[5] = 0x10;  // a megabyte more than there is
         return bytes;
       }},
  };
  return cases;
}

class BadFiles : public ReaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, RefusedWithNothingChanged) {
  const BadFile& c = GetParam();
  if (c.bytes) WriteBytes(folder() / "BAD.LBM", c.bytes());
  std::vector<uint8_t> buffers = BufferSnapshot();
  std::array<pc::DacColor, 16> colors = Colors();
  uint16_t freeBefore = LargestFreeBlock();

  // Each file is loaded twice, with and without ClearFirst, so a refusal must come before the
  // buffers are cleared.
  for (ClearFirst clear : {ClearFirst{}, ClearFirst{true, 0xFF}}) {
    LoadResult result = Load("BAD.LBM", clear);
    EXPECT_EQ(RefusalOf(result), c.status);
    EXPECT_EQ(BufferSnapshot(), buffers);
    EXPECT_EQ(Colors(), colors);
    EXPECT_EQ(size_, kOldSize);
    EXPECT_EQ(LargestFreeBlock(), freeBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Refusals, BadFiles, ::testing::ValuesIn(BadFileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, FileTooLargeForOneBlock) {
  std::vector<uint8_t> start = Picture({16, 1});
  // At kMaxIlbmFileBytes and past it, a file is refused for its length alone.
  for (uint32_t size : {kMaxIlbmFileBytes, kMaxIlbmFileBytes + 1000}) {
    WriteBytes(folder() / "HUGE.LBM", start);
    fs::resize_file(folder() / "HUGE.LBM", size);
    EXPECT_EQ(RefusalOf(Load("HUGE.LBM")), LoadStatus::TooBig) << size;
  }
  // One byte less fits the block count; the trailing zeros are outside the form.
  fs::resize_file(folder() / "HUGE.LBM", kMaxIlbmFileBytes - 1);
  LoadResult result = Load("HUGE.LBM");
  // The file may still be refused for another reason, just not for its size.
  EXPECT_NE(RefusalOf(result), LoadStatus::TooBig);
}

TEST_F(ReaderTest, NoMemoryForTheFile) {
  WriteBytes(folder() / "PIC.LBM", Picture({640, 480}));
  // Take everything but a block too small for the file.
  uint16_t largest = LargestFreeBlock();
  // Leaves 100 paragraphs, which is 1600 bytes, in the largest free block, far less than a 640 x
  // 480 file.
  pc::AllocResult hog = machine().dos.Allocate(uint16_t(largest - 100));
  ASSERT_TRUE(hog.ok());
  std::vector<uint8_t> buffers = BufferSnapshot();

  LoadResult result = Load("PIC.LBM");
  EXPECT_EQ(RefusalOf(result), LoadStatus::NoMemory);
  EXPECT_EQ(BufferSnapshot(), buffers);
  EXPECT_EQ(size_, kOldSize);

  // With the block freed, the same file loads, so the refusal came from the allocation alone.
  machine().dos.Free(hog.segment);
  EXPECT_TRUE(Load("PIC.LBM").ok());
}

// A file the first bytes already refuse is read no further: its load costs the same
// virtual time (every DOS call and every byte read is charged) however long the file is.
TEST_F(ReaderTest, AFileTheFirstBytesRefuseCostsOneShortRead) {
  std::vector<uint8_t> pcx(188000, 0x55);
  pcx[0] = 0x0A;
  pcx[2] = 1;
  struct Case {
    std::vector<uint8_t> large, small;  // the same first bytes, but for the lengths
    LoadStatus status;
  };
  for (const Case& c :
       {Case{pcx, Cut(pcx, 200), LoadStatus::NotIlbm},
        Case{Picture({640, 330, 4, 0, 1}), Picture({640, 1, 4, 0, 1}), LoadStatus::Compressed},
        Case{Picture({648, 330}), Picture({648, 1}), LoadStatus::TooBig}}) {
    ASSERT_GT(c.large.size(), 100000u);
    // Measures virtual clock time from before the load to after it.
    auto cost = [&](const std::vector<uint8_t>& file) {
      WriteBytes(folder() / "OTHER.PIC", file);
      uint64_t before = machine().clock.Now();
      EXPECT_EQ(RefusalOf(Load("OTHER.PIC")), c.status) << file.size();
      return machine().clock.Now() - before;
    };
    // An equal cost for both lengths shows that the load read only the first bytes.
    EXPECT_EQ(cost(c.large), cost(c.small)) << int(c.status);
  }
}

// Running out of memory for the file comes before anything is read of it.
TEST_F(ReaderTest, NoMemoryComesBeforeTheChecks) {
  // 60000 bytes that are no picture, written before memory is taken away.
  WriteBytes(folder() / "TEXT.LBM", std::vector<uint8_t>(60000, 'x'));
  pc::AllocResult hog = machine().dos.Allocate(uint16_t(LargestFreeBlock() - 100));
  ASSERT_TRUE(hog.ok());
  EXPECT_EQ(RefusalOf(Load("TEXT.LBM")), LoadStatus::NoMemory);
  machine().dos.Free(hog.segment);
  // With the memory back, the text is refused for what it is, so the allocation came before the
  // format check.
  EXPECT_EQ(RefusalOf(Load("TEXT.LBM")), LoadStatus::NotIlbm);
}

// Files stay closed: many loads in a row never run out of handles.
TEST_F(ReaderTest, EveryLoadClosesItsFile) {
  WriteBytes(folder() / "PIC.LBM", Picture({16, 2}));
  WriteBytes(folder() / "BAD.LBM", Picture({16, 2, 3, 0, 0}));
  // A hundred rounds of one accepted load and one refused load each.
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(Load("PIC.LBM").ok()) << i;
    ASSERT_EQ(RefusalOf(Load("BAD.LBM")), LoadStatus::NotSixteenColours) << i;
  }
}

// The converter's buffers hold 500 rows.
class TallBufferTest : public ReaderTest {
 protected:
  // The target is 500 rows, so the plane buffers are 500 rows as well.
  TallBufferTest() : ReaderTest(500) {}
};

// The row limit comes from the target's rows, not a fixed 480: 500 rows load and 501 are refused.
TEST_F(TallBufferTest, RowLimitIsTheTargets) {
  WriteBytes(folder() / "TALL.LBM", Picture({24, 500}));
  ASSERT_TRUE(Load("TALL.LBM").ok());
  ExpectPicture(24, 500);
  WriteBytes(folder() / "TALLER.LBM", Picture({24, 501}));
  EXPECT_EQ(RefusalOf(Load("TALLER.LBM")), LoadStatus::TooBig);
}

}  // namespace
}  // namespace files::testing
