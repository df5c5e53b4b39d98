// Palette PNG files as the converter decodes them, on bytes in memory: files that netpbm
// and ImageMagick write, cut or damaged copies of them, interlaced ones, and the window
// text for what is refused.
#include "converter/png_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/png_texts.h"
#include "tests/converter/converter_fixture.h"
#include "tests/converter/object_files.h"

namespace converter {
namespace {

using convtest::Bytes;
using convtest::ReadFile;
using pvtest::ScratchDrive;

bool ToolsPresent() {
  return std::system("command -v pnmtopng pgmramp convert >/dev/null 2>&1") == 0;
}

class PngFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolsPresent()) GTEST_SKIP() << "netpbm or ImageMagick missing";
  }
  // A file that `command` writes to PIC.PNG in the scratch folder.
  Bytes Make(const std::string& command) {
    EXPECT_EQ(convtest::Shell(folder.path(), command), 0) << command;
    return ReadFile(folder / "PIC.PNG");
  }
  ScratchDrive folder;
};

const std::string kPlasma16 =
    "convert -size 37x11 -seed 3 plasma:fractal +dither -colors 16 -depth 8 ppm:- ";

std::vector<Bytes> Lines(const PcxPicture& picture) {
  std::vector<Bytes> lines;
  for (size_t i = 0; i < picture.Lines(); ++i)
    lines.emplace_back(picture.Line(i).begin(), picture.Line(i).end());
  return lines;
}

TEST_F(PngFiles, InterlacedDecodesLikePlain) {
  const Bytes plain = Make(kPlasma16 + "| pnmtopng > PIC.PNG 2>/dev/null");
  const Bytes interlaced = Make(kPlasma16 + "| pnmtopng -interlace > PIC.PNG 2>/dev/null");
  ASSERT_NE(plain, interlaced);
  auto a = DecodePng(plain);
  auto b = DecodePng(interlaced);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.value().header.info.width, 37);
  EXPECT_EQ(a.value().header.info.height, 11);
  EXPECT_EQ(Lines(a.value()), Lines(b.value()));
  EXPECT_EQ(a.value().palette256, b.value().palette256);
  EXPECT_LT(a.value().highestColor, 16);
}

// Every prefix of a file is refused, or, once all the picture data is in, decodes to the
// same picture: nothing past the bytes given is read, and a cut file is never half a
// picture.
TEST_F(PngFiles, EveryCutIsRefusedOrWhole) {
  for (const char* flags : {"", "-interlace"}) {
    const Bytes file = Make(kPlasma16 + "| pnmtopng " + flags + " > PIC.PNG 2>/dev/null");
    auto whole = DecodePng(file);
    ASSERT_TRUE(whole.ok());
    for (size_t size = 0; size < file.size(); ++size) {
      auto cut = DecodePng(std::span<const uint8_t>(file.data(), size));
      if (cut.ok()) {
        EXPECT_EQ(Lines(cut.value()), Lines(whole.value())) << size;
        continue;
      }
      EXPECT_EQ(cut.error().kind, size < 8 ? PngRefusalKind::NotPng : PngRefusalKind::Damaged)
          << flags << " cut at " << size;
    }
  }
}

TEST_F(PngFiles, AFlippedBitIsDamage) {
  Bytes file = Make(kPlasma16 + "| pnmtopng > PIC.PNG 2>/dev/null");
  // The last chunk before IEND is picture data; its bytes are checked by the CRC.
  ASSERT_GT(file.size(), 40u);
  file[file.size() - 12 - 8] ^= 0x10;
  auto decoded = DecodePng(file);
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error().kind, PngRefusalKind::Damaged);
}

struct RefusalCase {
  const char* name;
  std::string command;
  PngRefusal expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class PngRefusals : public PngFiles, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PngRefusals, SayWhatThePictureIs) {
  const RefusalCase& c = GetParam();
  auto decoded = DecodePng(Make(c.command));
  ASSERT_FALSE(decoded.ok());
  const PngRefusal& r = decoded.error();
  EXPECT_EQ(r.kind, c.expected.kind);
  EXPECT_EQ(r.width, c.expected.width);
  EXPECT_EQ(r.height, c.expected.height);
  EXPECT_EQ(r.bitDepth, c.expected.bitDepth);
  EXPECT_EQ(r.alpha, c.expected.alpha);
  EXPECT_EQ(r.highestColor, c.expected.highestColor);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngRefusals,
    ::testing::Values(RefusalCase{"Rgb",
                                  "convert -size 5x3 plasma: -depth 8 png24:PIC.PNG",
                                  {PngRefusalKind::TrueColour, 5, 3, 8, false, 0}},
                      RefusalCase{"Rgba16",
                                  "convert -size 5x3 plasma: -alpha set -depth 16 png64:PIC.PNG",
                                  {PngRefusalKind::TrueColour, 5, 3, 16, true, 0}},
                      RefusalCase{"Grey",
                                  "pgmramp -lr 60 2 | pnmtopng > PIC.PNG 2>/dev/null",
                                  {PngRefusalKind::Grey, 60, 2, 8, false, 0}},
                      // Seventeen colours, the last one in the bottom right corner.
                      RefusalCase{"SeventeenColours",
                                  "convert -size 17x1 gradient:red-blue -depth 8 png8:PIC.PNG",
                                  {PngRefusalKind::TooManyColors, 17, 1, 8, false, 16}},
                      RefusalCase{"TooWide",
                                  "convert -size 641x1 xc:red png8:PIC.PNG",
                                  {PngRefusalKind::TooLarge, 641, 1, 8, false, 0}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The failure window has four rows of 54 columns for the text: Dutch and English of what
// the picture is, then of what the converter needs. No line may wrap, whatever the
// numbers.
TEST(PngRefusalTexts, FitTheWindowInFourLines) {
  const uint32_t huge = 0x7FFFFFFF;
  for (PngRefusalKind kind :
       {PngRefusalKind::TrueColour, PngRefusalKind::Grey, PngRefusalKind::TooManyColors,
        PngRefusalKind::TooLarge, PngRefusalKind::Damaged, PngRefusalKind::NotReadHere}) {
    for (bool alpha : {false, true}) {
      PngRefusal r{kind, huge, huge, 16, alpha, 255};
      const std::string text = PngRefusalText(r);
      std::vector<std::string> lines;
      size_t start = 0;
      for (size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
      lines.push_back(text.substr(start));
      ASSERT_EQ(lines.size(), 4u) << text;
      for (const std::string& line : lines) EXPECT_LE(line.size(), 54u) << line;
      EXPECT_EQ(lines[0].rfind("Sorry, ", 0), 0u);
      EXPECT_EQ(lines[1].rfind("Sorry, ", 0), 0u);
    }
  }
}

// The whole converter on a refused PNG: the failure window holds all four lines, one to
// a row, and nothing is written.
TEST_F(PngFiles, ARefusalFillsTheFailureWindow) {
  Make("pgmramp -lr 60 2 | pnmtopng > PIC.PNG 2>/dev/null");
  convtest::Run run = convtest::RunMorvane(folder.path(), {"PIC.PNG", "OUT.ASM", "x"});
  EXPECT_EQ(run.code, 1);
  const std::vector<std::string> lines{"Sorry, dit is een grijze PNG (8 bits) ...",
                                       "Sorry, this is a grey PNG (8 bits) ...",
                                       "Ik wil een palet-PNG met kleuren 0-15, max 640 x 480.",
                                       "I need a palette PNG of colours 0-15, up to 640 x 480."};
  EXPECT_NE(convtest::TextRow(*run.machine, 0).find("Fout tijdens het laden!"), std::string::npos);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(convtest::TextRow(*run.machine, int(2 + i)).substr(3, lines[i].size()), lines[i]);
  EXPECT_FALSE(std::filesystem::exists(folder / "OUT.ASM"));
}

}  // namespace
}  // namespace converter
