/*
 * Tests the assembler writer in two parts: the decimal and three-digit byte formatters, and whole
 * output files written through a simulated DOS machine whose D: drive maps to a scratch folder.
 * The fixture gives DOS back memory, then allocates an output buffer and four plane buffers. Each
 * test fills WriterInput, then Write creates D:\OUT.ASM, runs WriteAssembler and reads the file
 * back from the host. The expected text shows two forms: a descriptor followed by I, R, G and B
 * segments, or the colour-map form chosen by colorMapFlag. FullDiskTest caps the drive to check a
 * short write.
 */
#include "converter/asm_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/converter/converter_fixture.h"

namespace converter {
namespace {

using convtest::ReadText;
using pvtest::ScratchDrive;

// FormatDecimal prints no leading zeros, so 7 gives "7", while FormatByte3 pads to three digits,
// so 7 gives "007". The result is compared as a C string read from the pointer each call returns.
TEST(FormatNumbers, DecimalWithoutAndBytesWithLeadingZeros) {
  char out[8];
  struct Dec {
    uint16_t value;
    const char* text;
  };
  for (const Dec& c : {Dec{0, "0"}, Dec{7, "7"}, Dec{40, "40"}, Dec{200, "200"}, Dec{480, "480"},
                       Dec{65535, "65535"}})
    EXPECT_STREQ(FormatDecimal(c.value, out), c.text);
  struct Byte {
    uint8_t value;
    const char* text;
  };
  for (const Byte& c : {Byte{0, "000"}, Byte{7, "007"}, Byte{10, "010"}, Byte{99, "099"},
                        Byte{100, "100"}, Byte{255, "255"}})
    EXPECT_STREQ(FormatByte3(c.value, out), c.text);
}

class AsmWriterTest : public ::testing::Test {
 protected:
  // Mounts the scratch folder as D:, applying limit only when a derived fixture set it before this
  // runs. Each plane gets 2500 paragraphs, which is 40000 bytes, enough for 480 rows of 80 bytes
  // (38400).
  void SetUp() override {
    pc::MachineSettings settings;
    pc::DriveMount d;
    d.letter = 'D';
    d.folder = folder.path();
    if (limit) d.sizeLimit = limit;
    settings.drives.push_back(d);
    machine = std::make_unique<pc::Machine>(settings);
    machine->dos.Resize(machine->dos.PspSegment(), 0x7D0);
    buffer.segment = machine->dos.Allocate(kOutputBufferParagraphs).segment;
    for (size_t i = 0; i < 4; ++i) input.planes.segment[i] = machine->dos.Allocate(2500).segment;
    input.publicName = "pic";
  }
  // Row r, byte c of the plane in table entry `entry` (0 = I ... 3 = B).
  void Set(size_t entry, int row, int column, uint8_t value) {
    // Planes use a fixed 80-byte row stride whatever bytesPerRow is, so row 1, column 0 is byte
    // 80.
    machine->memory.At(input.planes.segment[entry])[row * 80 + column] = value;
  }
  // ok receives WriteAssembler's result. The DOS handle is closed before the host reads the file
  // back.
  std::string Write(bool* ok = nullptr) {
    input.handle = machine->dos.Create("D:\\OUT.ASM", 0).value;
    bool written = WriteAssembler(*machine, buffer, input);
    machine->dos.Close(input.handle);
    if (ok) *ok = written;
    return ReadText(folder / "OUT.ASM");
  }

  ScratchDrive folder;
  // Set only by FullDiskTest; when empty, sizeLimit keeps its default.
  std::optional<uint64_t> limit;
  std::unique_ptr<pc::Machine> machine;
  OutputBuffer buffer;
  WriterInput input;
};

TEST_F(AsmWriterTest, OneRowPicture) {
  input.height = 1;
  input.bytesPerRow = 2;
  const uint8_t rows[4][2] = {{0x07, 0xFF}, {0, 1}, {10, 100}, {255, 0}};
  for (size_t p = 0; p < 4; ++p)
    for (int c = 0; c < 2; ++c) Set(p, 0, c, rows[p][c]);
  Set(0, 1, 0, 0x55);  // below the picture: never written
  Set(0, 0, 2, 0x55);  // right of it
  EXPECT_EQ(Write(),
            ".model small\r\n.data\r\nPUBLIC pic\r\n"
            "pic  dw 2,1,b_seg,b_off,g_seg,g_off\r\n"
            "        dw    r_seg,r_off,i_seg,i_off\r\n"
            "I_seg  segment\r\ni_off db 007,255\r\nI_seg  ends\r\n"
            "R_seg  segment\r\nR_off db 000,001\r\nR_seg  ends\r\n"
            "G_seg  segment\r\ng_off db 010,100\r\nG_seg  ends\r\n"
            "B_seg  segment\r\nB_off db 255,000\r\nB_seg  ends\r\n"
            "end");
}

TEST_F(AsmWriterTest, OneByteWidePictureHasNoCommas) {
  input.height = 3;
  input.bytesPerRow = 1;
  for (size_t p = 0; p < 4; ++p)
    for (int r = 0; r < 3; ++r) Set(p, r, 0, uint8_t(p * 10 + r));
  Set(3, 0, 1, 0x99);
  // With one byte per row, each further row is an unlabelled db line. The 0x99 at column 1 of B
  // stays out because bytesPerRow is 1.
  EXPECT_EQ(Write(),
            ".model small\r\n.data\r\nPUBLIC pic\r\n"
            "pic  dw 1,3,b_seg,b_off,g_seg,g_off\r\n"
            "        dw    r_seg,r_off,i_seg,i_off\r\n"
            "I_seg  segment\r\ni_off db 000\r\ndb 001\r\ndb 002\r\nI_seg  ends\r\n"
            "R_seg  segment\r\nR_off db 010\r\ndb 011\r\ndb 012\r\nR_seg  ends\r\n"
            "G_seg  segment\r\ng_off db 020\r\ndb 021\r\ndb 022\r\nG_seg  ends\r\n"
            "B_seg  segment\r\nB_off db 030\r\ndb 031\r\ndb 032\r\nB_seg  ends\r\n"
            "end");
}

TEST_F(AsmWriterTest, ColorMapFormHasSixLinesAndEndsWithEnd) {
  input.colorMapFlag = 1;
  input.publicName = "Kleuren";
  input.height = 480;
  input.bytesPerRow = 80;
  for (size_t i = 0; i < 48; ++i) input.colorMap[i] = uint8_t(i + 16);
  std::string values;
  // Adding 1000 and dropping the leading 1 turns 16..63 into the padded forms 016..063.
  for (int i = 0; i < 48; ++i) values += (i ? "," : "") + std::to_string(1016 + i).substr(1);
  std::string text = Write();
  EXPECT_EQ(text, ".model small\r\n.data\r\nPUBLIC Kleuren\r\nKleuren dw kkaart\r\nkkaart db " +
                      values + "\r\nend");
  // The six lines are model, data, PUBLIC, the dw pointer, one db line holding all 48 values, and
  // end, with no CR LF after end.
  EXPECT_EQ(convtest::SplitCrLf(text).size(), 6u);
}

TEST_F(AsmWriterTest, FullScreenPictureIsAbout622000Bytes) {
  input.height = 480;
  input.bytesPerRow = 80;
  bool ok = false;
  std::string text = Write(&ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(text.substr(text.size() - 5), "\r\nend");
  convtest::AsmPicture pic = convtest::ParseAsm(text, "pic");
  ASSERT_TRUE(pic.ok);
  EXPECT_EQ(pic.height, 480);
  // Each row line is "db " plus 80 three-digit values and 79 commas plus CR LF, which is 324
  // bytes. Four planes of 480 rows give 622080 bytes before the header lines.
  EXPECT_GT(text.size(), 620000u);
  EXPECT_LT(text.size(), 625000u);
}

class FullDiskTest : public AsmWriterTest {
 protected:
  void SetUp() override {
    // limit must be set before the base SetUp reads it while mounting D:. 1000 bytes is far below
    // the 400 row lines this output needs.
    limit = 1000;
    AsmWriterTest::SetUp();
  }
};

TEST_F(FullDiskTest, ShortWriteIsReportedAndWritingStops) {
  input.height = 100;
  input.bytesPerRow = 10;
  bool ok = true;
  std::string text = Write(&ok);
  EXPECT_FALSE(ok);
  // The file keeps exactly the bytes that fit on the capped drive.
  EXPECT_EQ(text.size(), 1000u);
}

}  // namespace
}  // namespace converter
