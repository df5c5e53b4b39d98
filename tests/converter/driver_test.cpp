/*
 * Drives the converter inside an emulated PC and checks what it leaves on the text screen, its
 * exit code and the files in a scratch folder. Most tests go through DriverTest::Convert, which
 * writes the input as IN.PIC and runs morvane with OUT.ASM and the public name plaatje. The usage
 * and progress tests instead call RunConverter, OpenProgressBox and ShowProgress on a pc::Machine
 * directly. A successful run is checked by parsing OUT.ASM back into pixels and colours, and a
 * refusal by the Dutch and English lines of its window and by OUT.ASM being absent.
 */
#include "converter/driver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/converter/converter_fixture.h"

namespace converter {
namespace {

using convtest::Bytes;
using convtest::ParseAsm;
using convtest::PcxHeader;
using convtest::PcxHeaderBytes;
using convtest::PlanarPcx;
using convtest::ReadText;
using convtest::RunMorvane;
using convtest::TextAttribute;
using convtest::TextRow;
using convtest::WriteFile;
using pvtest::ScratchDrive;
namespace fs = std::filesystem;

// The text at (row, column) of the screen is `text`.
void ExpectText(const pc::Machine& machine, int row, int column, const std::string& text) {
  // Only text.size() characters from the column are compared, so whatever follows on the row goes
  // unchecked.
  EXPECT_EQ(TextRow(machine, row).substr(size_t(column), text.size()), text)
      << "row " << row << ", column " << column;
}

// Compared from column 2 of row 5 of the usage window.
const std::string kUsageLine1 =
    " PCX/LBM -> ASM konverteerder                PCX/LBM -> ASM convertor";
const std::string kUsageLine8 = "           voorbeeld/example: kostrel test.lbm test.asm tek";

// Sixteen RGB triples whose 48 bytes all differ, running 255, 250, 245 and down to 20, so a
// swapped or shifted channel in the written colour map shows up.
std::array<uint8_t, 48> Palette() {
  std::array<uint8_t, 48> p{};
  for (size_t i = 0; i < 48; ++i) p[i] = uint8_t(255 - i * 5);
  return p;
}

// Row-major colour indices 0-15 from a seeded generator, so a given seed gives the same picture on
// every run.
std::vector<uint8_t> Pixels(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
  for (uint8_t& p : pixels) p = uint8_t(random() % 16);
  return pixels;
}

// A minimal ILBM header: FORM, ILBM, BMHD with the given planes and compression.
Bytes IlbmHeader(uint8_t planes, uint8_t compression) {
  // Fields by offset: FORM length at 4-7, BMHD length 20 at 16-19, then big-endian width 16 at
  // 20-21 and height 2 at 22-23, planes at 28, compression at 30, aspect 1:1 at 34-35 and page
  // size 16 x 2 at 36-39.
  Bytes b = {'F',    'O', 'R',         'M', 0, 0,  0, 40, 'I', 'L', 'B', 'M', 'B', 'M',
             'H',    'D', 0,           0,   0, 20, 0, 16, 0,   2,   0,   0,   0,   0,
             planes, 0,   compression, 0,   0, 0,  1, 1,  0,   16,  0,   2};
  Bytes body = {'B', 'O', 'D', 'Y', 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

class DriverTest : public ::testing::Test {
 protected:
  // Extra words go after the three fixed ones, so {"Kaart"} becomes the fourth word.
  convtest::Run Convert(const Bytes& input, std::vector<std::string> extra = {},
                        pc::MachineSettings settings = {},
                        std::vector<pc::DriveMount> drives = {}) {
    WriteFile(folder / "IN.PIC", input);
    std::vector<std::string> words = {"IN.PIC", "OUT.ASM", "plaatje"};
    words.insert(words.end(), extra.begin(), extra.end());
    return RunMorvane(folder.path(), words, settings, drives);
  }
  ScratchDrive folder;
};

// --- the usage window ---------------------------------------------------------------------

class UsageWindow : public ::testing::TestWithParam<std::vector<std::string>> {};

// The window opens on the cursor's row 3 and not at the top: its corners are at row 3, column 1
// and row 14, column 73, and the cursor ends at row 15, column 0. RunConverter leaves only through
// pc::ProgramTerminated, so if it returns normally code stays -1 and the check for 2 fails.
TEST_P(UsageWindow, OpensAtTheCursorRowAndExitsWithTwo) {
  pc::MachineSettings settings;
  settings.arguments = GetParam();
  pc::Machine machine(settings);
  machine.video.SetCursor(0, 3, 20);
  int code = -1;
  try {
    RunConverter(machine);
  } catch (const pc::ProgramTerminated& end) {
    code = end.returnCode;
  }
  EXPECT_EQ(code, 2);
  EXPECT_EQ(uint8_t(TextRow(machine, 3)[1]), 0xDA);
  ExpectText(machine, 3, 2,
             " morvane 1.0: PCX/LBM -> ASM konverteerder - PCX/LBM -> ASM convertor ");
  EXPECT_EQ(TextRow(machine, 5).substr(2, kUsageLine1.size()), kUsageLine1);
  ExpectText(machine, 8, 2, "         morvane [xxxx.PCX (.LBM)] [xxxxx.asm] [PUBLIC par] k");
  ExpectText(machine, 10, 2,
             " met de optie \"k\": bewaar kleurkaart  with option \"k\": save colorpalet");
  EXPECT_EQ(TextRow(machine, 12).substr(2, kUsageLine8.size()), kUsageLine8);
  EXPECT_EQ(uint8_t(TextRow(machine, 14)[73]), 0xD9);
  EXPECT_EQ(TextAttribute(machine, 5, 2), 0x1F);
  EXPECT_EQ(machine.video.GetCursor(0), (pc::CursorPosition{15, 0}));
}

// No words, one word, two words, and one word padded by blank words: none of these gives three
// words, so each case shows the usage window.
INSTANTIATE_TEST_SUITE_P(Words, UsageWindow,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"in.pcx"},
                                           std::vector<std::string>{"in.pcx", "out.asm"},
                                           std::vector<std::string>{"   ", "in.pcx", "  "}));

// --- the progress box ---------------------------------------------------------------------

TEST(ProgressBox, LinesStandAtTheirPlaces) {
  // The program's memory block is shrunk to 0x7D0 paragraphs before the state is built. Steps 0 to
  // 3 then fill rows 7 to 17 inside the box from (5, 10) to (21, 60).
  pc::Machine machine;
  machine.dos.Resize(machine.dos.PspSegment(), 0x7D0);
  ConverterState state(machine);
  OpenProgressBox(state);
  for (int line = 0; line < 4; ++line) ShowProgress(state, line);
  EXPECT_EQ(uint8_t(TextRow(machine, 5)[10]), 0xDA);
  EXPECT_EQ(uint8_t(TextRow(machine, 21)[60]), 0xD9);
  ExpectText(machine, 5, 20, " morvane 1.0 - PCX/LBM -> ASM ");
  ExpectText(machine, 7, 12, "- Bezetten geheugen voor virtueel scherm ...");
  ExpectText(machine, 8, 12, "- Allocate memory for virtual screen ...");
  ExpectText(machine, 10, 12, "- Wissen virteel scherm ...");
  ExpectText(machine, 13, 12, "- LBM bestand???");
  ExpectText(machine, 14, 12, "- LBM file???");
  ExpectText(machine, 16, 12, "- Nee, PCX bestand???");
  ExpectText(machine, 17, 12, "- No, PCX file???");
  EXPECT_EQ(TextAttribute(machine, 16, 12), 0x1F);
}

// --- complete conversions ----------------------------------------------------------------

TEST_F(DriverTest, PcxConvertsAndTheClosingWindowStandsAtTheTop) {
  // 45 pixels need (45 + 7) / 8 = 6 bytes in each plane row.
  const int width = 45, height = 7;
  std::vector<uint8_t> pixels = Pixels(width, height, 4);
  convtest::Run run = Convert(PlanarPcx(width, height, pixels, Palette()));
  ASSERT_EQ(run.code, 0);
  convtest::AsmPicture pic = ParseAsm(ReadText(folder / "OUT.ASM"), "plaatje");
  ASSERT_TRUE(pic.ok);
  EXPECT_EQ(pic.bytesPerRow, 6);  // the header's bytes per line
  EXPECT_EQ(pic.height, height);
  // Each pixel rebuilt from the four planes must equal its source index.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(convtest::AsmPixel(pic, x, y), pixels[size_t(y * width + x)]) << x << "," << y;

  // After a success the screen is back in text mode 3. The closing window fills rows 0 to 6, and
  // the cursor stands just below it on row 7.
  pc::Machine& m = *run.machine;
  EXPECT_EQ(m.video.CurrentMode(), 0x03);
  EXPECT_EQ(uint8_t(TextRow(m, 0)[1]), 0xDA);
  EXPECT_EQ(uint8_t(TextRow(m, 6)[57]), 0xD9);
  ExpectText(m, 4, 3, " Bedankt voor het gebruik van dit programma!");
  ExpectText(m, 5, 3, " Thank you for using this program!");
  ExpectText(m, 1, 3, "morvane 1.0 - PCX/LBM -> ASM konverteerder / convertor");
  EXPECT_EQ(TextAttribute(m, 4, 4), 0x1F);
  EXPECT_EQ(m.video.GetCursor(0), (pc::CursorPosition{7, 0}));
}

TEST_F(DriverTest, ColorMapOptionWritesThePcxColors) {
  convtest::Run run = Convert(PlanarPcx(8, 2, Pixels(8, 2, 1), Palette()), {"Kaart"});
  ASSERT_EQ(run.code, 0);
  convtest::AsmPicture pic = ParseAsm(ReadText(folder / "OUT.ASM"), "plaatje");
  ASSERT_TRUE(pic.ok);
  ASSERT_EQ(pic.colorMap.size(), 48u);
  std::array<uint8_t, 48> palette = Palette();
  // Each entry is written blue, green, red and divided by 4 into the 0-63 range. Entry 0, RGB 255,
  // 250, 245, becomes 61, 62, 63.
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(pic.colorMap[3 * i], palette[3 * i + 2] / 4);
    EXPECT_EQ(pic.colorMap[3 * i + 1], palette[3 * i + 1] / 4);
    EXPECT_EQ(pic.colorMap[3 * i + 2], palette[3 * i] / 4);
  }
}

// --- refusals: the failure window --------------------------------------------------------

struct FailureCase {
  const char* name;
  Bytes file;
  // dutch is expected from column 3 of row 2, english from column 3 of row 3.
  std::string dutch;
  std::string english;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// A 64 x 16 planar PCX with its last 10 bytes cut off, so the header is accepted but reading the
// data fails.
Bytes Truncated() {
  Bytes b = PlanarPcx(64, 16, Pixels(64, 16, 2), Palette());
  b.resize(b.size() - 10);
  return b;
}
// A PCX header with the given fields, followed by 4000 zero bytes, so the cases using it differ
// only in the header.
Bytes Header(uint8_t bits, uint8_t planes, uint16_t width, uint16_t height) {
  PcxHeader h;
  h.bitsPerPixel = bits;
  h.planes = planes;
  h.width = width;
  h.height = height;
  Bytes b = PcxHeaderBytes(h);
  b.resize(b.size() + 4000, 0);
  return b;
}
// An 8 x 8 indexed picture, all index 0 except pixel 9 (row 1, column 1), which holds index 16,
// one past the first 16 colours.
Bytes ManyColors() {
  std::vector<uint8_t> pixels(64, 0);
  pixels[9] = 16;
  return convtest::IndexedPcx(8, 8, pixels, {});
}

// An ILBM picture wider than the screen: the ILBM reader refuses it as too big, which
// hands the file to the PCX reader.
Bytes WideIlbm() {
  Bytes b = IlbmHeader(4, 0);
  // Big-endian width bytes 20-21 become 0x0281 = 641, one past 640.
  b[20] = 0x02;
  b[21] = 0x81;
  return b;
}

class FailureWindow : public DriverTest, public ::testing::WithParamInterface<FailureCase> {};

// Every refusal ends with exit code 1 and text mode 3. The title is at row 0, column 18, both
// message lines use attribute 0x4F, and no OUT.ASM is left behind.
TEST_P(FailureWindow, ShowsTheMessageAndExitsWithOne) {
  const FailureCase& c = GetParam();
  convtest::Run run = Convert(c.file);
  EXPECT_EQ(run.code, 1);
  pc::Machine& m = *run.machine;
  EXPECT_EQ(m.video.CurrentMode(), 0x03);
  ExpectText(m, 0, 18, "Fout tijdens het laden!");
  EXPECT_EQ(TextAttribute(m, 0, 18), 0x4F);
  EXPECT_EQ(TextRow(m, 2).substr(3, c.dutch.size()), c.dutch);
  EXPECT_EQ(TextRow(m, 3).substr(3, c.english.size()), c.english);
  EXPECT_EQ(TextAttribute(m, 2, 3), 0x4F);
  EXPECT_FALSE(fs::exists(folder / "OUT.ASM"));
}

// Where english is "." or "..", the Dutch text is 54 characters and its remainder fills row 3 in
// place of an English line.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FailureWindow,
    ::testing::Values(FailureCase{"CompressedIlbm", IlbmHeader(8, 1),
                                  "Sorry, ik ondersteun geen komprimeerde LBM bestanden .",
                                  ".."},  // the Dutch line wraps after 54 characters
                      FailureCase{"EightPlaneIlbm", IlbmHeader(8, 0),
                                  "Sorry, ik ondersteun enkel 16 kleuren LBM bestanden ..", "."},
                      FailureCase{"TooWideIlbm", WideIlbm(),
                                  "Sorry, dit is geen LBM of PCX bestand ...",
                                  "Sorry, this isn't a LBM or PCX file ..."},
                      FailureCase{"TextFile", Bytes(300, 'a'),
                                  "Sorry, dit is geen LBM of PCX bestand ...",
                                  "Sorry, this isn't a LBM or PCX file ..."},
                      FailureCase{"EmptyFile",
                                  {},
                                  "Sorry, dit is geen LBM of PCX bestand ...",
                                  "Sorry, this isn't a LBM or PCX file ..."},
                      FailureCase{"TwoPlanes", Header(1, 2, 16, 16),
                                  "Sorry, ik ondersteun enkel 16 kleuren PCX bestanden ..", "."},
                      FailureCase{"TwoFiftySixColours", ManyColors(),
                                  "Sorry, ik ondersteun enkel 16 kleuren PCX bestanden ..", "."},
                      FailureCase{"WiderThanTheScreen", Header(1, 4, 642, 10),
                                  "Sorry, dit beeld is groter dan 640 x 480 ...",
                                  "Sorry, this picture is larger than 640 x 480 ..."},
                      FailureCase{"TallerThanTheScreen", Header(1, 1, 16, 481),
                                  "Sorry, dit beeld is groter dan 640 x 480 ...",
                                  "Sorry, this picture is larger than 640 x 480 ..."}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// This longer message breaks inside "bestand" at the window's edge and goes on in row 3, which
// moves the English line down to row 4.
TEST_F(DriverTest, TruncatedPcxIsAReadErrorWhoseLongLineWraps) {
  convtest::Run run = Convert(Truncated());
  EXPECT_EQ(run.code, 1);
  pc::Machine& m = *run.machine;
  ExpectText(m, 2, 2, " Sorry, ik heb een probleem met het lezen van het besta\xB3");
  ExpectText(m, 3, 2, " nd ... ");
  ExpectText(m, 4, 3, "Sorry, I have a problem with reading the file ...");
}

// GEEN.PCX is never written to the folder, so opening the input fails.
TEST_F(DriverTest, MissingInputCannotBeOpened) {
  convtest::Run run = RunMorvane(folder.path(), {"GEEN.PCX", "OUT.ASM", "x"});
  EXPECT_EQ(run.code, 1);
  ExpectText(*run.machine, 2, 3, "Sorry, ik kan het bestand niet openen ...");
  ExpectText(*run.machine, 3, 3, "Sorry, I can't open the file ...");
}

// --- the output file ----------------------------------------------------------------------

TEST_F(DriverTest, OutputInAMissingFolderCannotBeCreated) {
  // NERGENS does not exist, so the output cannot be created. The message stands at the top-left,
  // and the folder afterwards holds only IN.PIC.
  WriteFile(folder / "IN.PIC", PlanarPcx(8, 1, Pixels(8, 1, 1), Palette()));
  convtest::Run run = RunMorvane(folder.path(), {"IN.PIC", "NERGENS\\OUT.ASM", "x"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.machine->video.CurrentMode(), 0x03);
  ExpectText(*run.machine, 0, 0, "fout tijdens openen te bewaren bestand ");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// Drive D is capped at 4096 bytes, while the four planes of a 320 x 200 picture alone hold 4 x 40
// x 200 = 32,000 bytes. Writing therefore runs out of room, and the partly written OUT.ASM must be
// gone afterwards.
TEST_F(DriverTest, FullDiskRemovesTheCutFileAndSaysSo) {
  ScratchDrive out;
  pc::DriveMount d;
  d.letter = 'D';
  d.folder = out.path();
  d.sizeLimit = 4096;
  WriteFile(folder / "IN.PIC", PlanarPcx(320, 200, Pixels(320, 200, 5), Palette()));
  convtest::Run run = RunMorvane(folder.path(), {"IN.PIC", "D:\\OUT.ASM", "x"}, {}, {d});
  EXPECT_EQ(run.code, 1);
  EXPECT_FALSE(fs::exists(out / "OUT.ASM"));
  pc::Machine& m = *run.machine;
  ExpectText(m, 0, 17, "Fout tijdens het bewaren!");
  ExpectText(m, 2, 3, "Sorry, ik kan het bestand niet volledig schrijven ...");
  ExpectText(m, 3, 3, "Sorry, I can't write the whole file ...");
}

TEST_F(DriverTest, NoMemoryForTheOutputBuffer) {
  pc::MachineSettings settings;
  settings.topSegment = 0x4000;  // the plane buffers fit, 64 KiB more do not
  convtest::Run run = Convert(PlanarPcx(8, 1, Pixels(8, 1, 1), Palette()), {}, settings);
  EXPECT_EQ(run.code, 1);
  ExpectText(*run.machine, 0, 0, "te weinig geheugen ");
  EXPECT_FALSE(fs::exists(folder / "OUT.ASM"));
}

// At 0x3000 even the plane buffers do not fit, so the refusal comes earlier. It appears as the
// failure window's line on row 2, not as the line at the top-left.
TEST_F(DriverTest, NoMemoryForThePlaneBuffers) {
  pc::MachineSettings settings;
  settings.topSegment = 0x3000;
  convtest::Run run = Convert(PlanarPcx(8, 1, Pixels(8, 1, 1), Palette()), {}, settings);
  EXPECT_EQ(run.code, 1);
  ExpectText(*run.machine, 2, 3, "Sorry, ik heb te weinig geheugen ...");
}

}  // namespace
}  // namespace converter
