// Pictures written by other programs (netpbm, ImageMagick), converted by the whole
// converter, and checked against netpbm's own decoding of the same files: each decoded
// pixel is looked up in the palette stored in the file, and that colour index must be
// what the four planes of the assembler source say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/converter/converter_fixture.h"
#include "tests/converter/peer_pictures.h"

namespace converter {
namespace {

using convtest::AsmPicture;
using convtest::Bytes;
using convtest::FilePalette;
using convtest::Maker;
using convtest::ParseAsm;
using convtest::ParsePpm;
using convtest::Ppm;
using convtest::ReadFile;
using convtest::ReadText;
using convtest::Rgb;
using convtest::RunMorvane;
using convtest::Source;
using convtest::SourceCommand;
using pvtest::ScratchDrive;

// Asks the shell whether every listed netpbm and ImageMagick program is on the path. command -v
// returns nonzero if any one is not found, so a single missing tool makes both suites skip.
bool ToolsPresent() {
  return std::system(
             "command -v ppmtoilbm ilbmtoppm ppmtopcx pcxtoppm pnmtopng pngtopam pgmnoise pgmtoppm"
             " convert"
             " >/dev/null 2>&1") == 0;
}

// One picture to test: which peer writes it, which source picture it starts from, and its size in
// pixels. The name also serves as the test name and as the printed parameter.
struct PeerCase {
  const char* name;
  Maker maker;
  Source source;
  int width, height;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const PeerCase& c, std::ostream* os) {
  *os << c.name;
}

class PeerFiles : public ::testing::TestWithParam<PeerCase> {
 protected:
  // Skips rather than fails when the peer tools are absent.
  void SetUp() override {
    if (!ToolsPresent()) GTEST_SKIP() << "netpbm or ImageMagick missing";
  }
  // Runs the command inside the scratch folder, so relative names such as SRC.PPM land there. A
  // nonzero shell status fails with the command text attached.
  void Shell(const std::string& command) {
    ASSERT_EQ(std::system(("cd '" + folder.path().string() + "' && " + command).c_str()), 0)
        << command;
  }
  ScratchDrive folder;
};

// Draws the source, has the peer write it, and has netpbm decode it. Each decoded pixel is then
// mapped to its index in the file's palette. The converter's planes and colour map are compared
// against those indices and that palette.
TEST_P(PeerFiles, ConvertToThePlanesNetpbmDecodes) {
  const PeerCase& c = GetParam();
  Shell(SourceCommand(c.source, c.width, c.height) + " > SRC.PPM");
  const bool ilbm = c.maker == Maker::Ilbm, png = convtest::IsPng(c.maker);
  // For example, Maker::Pcx4 gives PIC.PCX and Maker::Ilbm gives PIC.LBM.
  const std::string input = std::string("PIC") + convtest::RecipeOf(c.maker).extension;
  Shell(convtest::MakeCommand(c.maker, "SRC.PPM", input));
  // DEC.PPM is netpbm's reading of the peer's file and is the reference the converter must match.
  Shell(convtest::DecodeCommand(c.maker, input, "DEC.PPM"));

  const Bytes file = ReadFile(folder / input);
  // Only the PCX makers reach this check. PCX keeps bits per pixel at header offset 3 and the
  // plane count at offset 65. Pcx4 must be 1 bit × 4 planes, Pcx1 1 × 1, and Pcx8 and Magick 8 ×
  // 1, so a peer that chose another layout is caught here.
  if (!ilbm && !png) {
    // The kind of file each peer really wrote.
    const uint8_t bits = c.maker == Maker::Pcx4 || c.maker == Maker::Pcx1 ? 1 : 8;
    const uint8_t planes = c.maker == Maker::Pcx4 ? 4 : 1;
    ASSERT_EQ(file[3], bits);
    ASSERT_EQ(file[65], planes);
  }
  // Only the largest noise case is held to this size, since noise barely compresses.
  if (c.maker == Maker::Pcx4 && c.source == Source::Noise16 && c.width == 640) {
    ASSERT_GT(file.size(), 65536u);  // the reads and the decoder cross 64 KiB boundaries
  }
  const Ppm decoded = ParsePpm(ReadFile(folder / "DEC.PPM"));
  ASSERT_EQ(decoded.width, c.width);
  ASSERT_EQ(decoded.height, c.height);
  // For example, 640 × 480 needs 307200 pixels. ParsePpm stops at the end of the data, so a short
  // decode fails here.
  ASSERT_EQ(decoded.pixels.size(), size_t(c.width * c.height));
  const std::vector<Rgb> palette = FilePalette(file, c.maker);

  // One colour index per pixel, in row order, so pixel (x, y) sits at y * width + x.
  std::vector<int> expected;
  for (const Rgb& pixel : decoded.pixels) {
    // One-bit PCX maps white to 15 and every other colour to 0 without a palette lookup. This
    // matches the black entry 0 and white entry 15 checked in the colour map below.
    if (c.maker == Maker::Pcx1) {
      expected.push_back(pixel == Rgb{255, 255, 255} ? 15 : 0);
      continue;
    }
    // The first palette entry equal to the pixel wins, so a colour stored twice takes its lower
    // index. That index must fall within the first 16 entries.
    size_t index = 0;
    while (index < palette.size() && !(palette[index] == pixel)) ++index;
    ASSERT_LT(index, 16u) << "decoded colour not among the first 16 of the file's palette";
    expected.push_back(int(index));
  }

  // The arguments are the input file, the assembler file to write, and the label to look for in
  // it.
  convtest::Run run = RunMorvane(folder.path(), {input, "OUT.ASM", "Plaatje"});
  ASSERT_EQ(run.code, 0);
  AsmPicture pic = ParseAsm(ReadText(folder / "OUT.ASM"), "Plaatje");
  ASSERT_TRUE(pic.ok);
  EXPECT_EQ(pic.height, c.height);
  // Bytes per plane row, with the width rounded up to whole bytes: 100 gives 13, 9 gives 2, 1
  // gives 1.
  const int bitsBytes = (c.width + 7) / 8;
  // For PCX the converter keeps the header's little-endian bytes-per-line word at offsets 66–67.
  // That word may exceed the rounded width because the file pads its lines.
  if (c.maker == Maker::Pcx4 || c.maker == Maker::Pcx1)
    EXPECT_EQ(pic.bytesPerRow, file[66] | file[67] << 8);  // the header's bytes per line
  else
    EXPECT_EQ(pic.bytesPerRow, bitsBytes);
  // Every pixel is compared. The first mismatch stops the test and reports its x,y.
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      ASSERT_EQ(convtest::AsmPixel(pic, x, y), expected[size_t(y * c.width + x)]) << x << "," << y;

  // With "k": the file's first 16 colours, blue, green, red, as 6-bit DAC values.
  convtest::Run colors = RunMorvane(folder.path(), {input, "KLEUR.ASM", "Kleuren", "k"});
  ASSERT_EQ(colors.code, 0);
  AsmPicture map = ParseAsm(ReadText(folder / "KLEUR.ASM"), "Kleuren");
  ASSERT_TRUE(map.ok);
  // 16 colours × 3 components gives 48 values.
  ASSERT_EQ(map.colorMap.size(), 48u);
  // For one-bit PCX only the two ends are checked: index 0 black and index 15 white at full 6-bit
  // level, matching the 0/15 mapping above.
  if (c.maker == Maker::Pcx1) {
    EXPECT_EQ(std::vector<int>(map.colorMap.begin(), map.colorMap.begin() + 3),
              (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(std::vector<int>(map.colorMap.begin() + 45, map.colorMap.end()),
              (std::vector<int>{63, 63, 63}));
    return;
  }
  // A file may store fewer than 16 colours (for example a 2-bit PNG with 4), so only the stored
  // entries are compared. Each 8-bit value is divided by 4 to give 6 bits: 170 becomes 42 and 255
  // becomes 63.
  for (size_t i = 0; i < std::min<size_t>(16, palette.size()); ++i) {
    EXPECT_EQ(map.colorMap[3 * i], palette[i].b / 4) << i;
    EXPECT_EQ(map.colorMap[3 * i + 1], palette[i].g / 4) << i;
    EXPECT_EQ(map.colorMap[3 * i + 2], palette[i].r / 4) << i;
  }
}

// The sizes cover 640 × 480 and 320 × 200, widths of 100 and 9 that leave the last byte of a row
// partly used, and a single 1-pixel-wide column.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PeerFiles,
    ::testing::Values(PeerCase{"Ilbm640x480", Maker::Ilbm, Source::Noise16, 640, 480},
                      PeerCase{"Ilbm320x200", Maker::Ilbm, Source::Plasma16, 320, 200},
                      PeerCase{"Ilbm100x37", Maker::Ilbm, Source::Noise16, 100, 37},
                      PeerCase{"Ilbm1x8", Maker::Ilbm, Source::Noise16, 1, 8},
                      // Noise hardly compresses: this file is about 190 KiB.
                      PeerCase{"Pcx4Planes640x480", Maker::Pcx4, Source::Noise16, 640, 480},
                      PeerCase{"Pcx4Planes320x200", Maker::Pcx4, Source::Plasma16, 320, 200},
                      PeerCase{"Pcx4Planes100x37", Maker::Pcx4, Source::Noise16, 100, 37},
                      PeerCase{"Pcx4Planes1x8", Maker::Pcx4, Source::Noise16, 1, 8},
                      PeerCase{"Pcx8Bit320x200", Maker::Pcx8, Source::Plasma16, 320, 200},
                      PeerCase{"Pcx8Bit100x37", Maker::Pcx8, Source::Noise16, 100, 37},
                      PeerCase{"Magick640x480", Maker::Magick, Source::Plasma16, 640, 480},
                      PeerCase{"Magick100x37", Maker::Magick, Source::Plasma16, 100, 37},
                      PeerCase{"Magick1x8", Maker::Magick, Source::Plasma16, 1, 8},
                      // Palette PNG files of 4, 1 and 2 bits (netpbm) and 8 bits (ImageMagick).
                      PeerCase{"Png4Bit100x37", Maker::Png, Source::VgaNoise16, 100, 37},
                      PeerCase{"Png1Bit100x37", Maker::Png, Source::VgaNoise2, 100, 37},
                      PeerCase{"Png2Bit9x5", Maker::Png, Source::VgaNoise4, 9, 5},
                      PeerCase{"Png4Bit640x480", Maker::Png, Source::VgaNoise16, 640, 480},
                      PeerCase{"MagickPng8_640x480", Maker::MagickPng, Source::Plasma16, 640, 480},
                      PeerCase{"MagickPng8_1x8", Maker::MagickPng, Source::Plasma16, 1, 8},
                      PeerCase{"Pcx1Bit640x480", Maker::Pcx1, Source::Noise2, 640, 480},
                      PeerCase{"Pcx1Bit100x37", Maker::Pcx1, Source::Noise2, 100, 37}),
    [](const ::testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.name); });

// Files that peers write but the converter does not take: each ends with its message.
struct RefusalCase {
  const char* name;
  std::string command;  // makes PIC.BIN in the folder
  // The start of the message expected on screen; it is compared as a prefix.
  std::string dutch;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

// Same skip rule as PeerFiles.
class RefusedPeerFiles : public ::testing::TestWithParam<RefusalCase> {
 protected:
  void SetUp() override {
    if (!ToolsPresent()) GTEST_SKIP() << "netpbm or ImageMagick missing";
  }
  ScratchDrive folder;
};

// The case's command makes PIC.BIN (or nothing at all). The converter must exit with 1, show the
// message, and leave no output file behind.
TEST_P(RefusedPeerFiles, EndWithTheirMessage) {
  const RefusalCase& c = GetParam();
  // Runs the command in the scratch folder, as PeerFiles::Shell does.
  ASSERT_EQ(std::system(("cd '" + folder.path().string() + "' && " + c.command).c_str()), 0);
  convtest::Run run = RunMorvane(folder.path(), {"PIC.BIN", "OUT.ASM", "x"});
  EXPECT_EQ(run.code, 1);
  // Reads row 2 of the screen from column 3 and takes only as many characters as the expected
  // text. This is why cut-off texts such as the one ending in "besta" still match.
  EXPECT_EQ(convtest::TextRow(*run.machine, 2).substr(3, c.dutch.size()), c.dutch);
  // A refused file must not leave a partial OUT.ASM behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "OUT.ASM"));
}

// A 64 × 32 plasma reduced to 16 colours, written as PPM to standard output. The trailing space
// lets each case append its pipe.
const std::string kPlasma = "convert -size 64x32 -seed 3 plasma:fractal +dither -colors 16 ppm:- ";
// The cases cover compressed and eight-plane ILBM, cut-off files, too many or true colours, grey
// or oversized PNG, a text file, an empty file, and a missing one. MissingFile runs true, so
// PIC.BIN is never made.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedPeerFiles,
    ::testing::Values(
        RefusalCase{"CompressedIlbm", kPlasma + "| ppmtoilbm -fixplanes 4 > PIC.BIN 2>/dev/null",
                    "Sorry, ik ondersteun geen komprimeerde LBM bestanden"},
        RefusalCase{"EightPlaneIlbm",
                    kPlasma + "| ppmtoilbm -fixplanes 8 -nocompress > PIC.BIN 2>/dev/null",
                    "Sorry, ik ondersteun enkel 16 kleuren LBM bestanden"},
        RefusalCase{"TruncatedPcx",
                    kPlasma + "| ppmtopcx -planes=4 2>/dev/null | head -c 600 > PIC.BIN",
                    "Sorry, ik heb een probleem met het lezen van het besta"},
        RefusalCase{"TruncatedIlbm",
                    kPlasma + "| ppmtoilbm -fixplanes 4 -nocompress 2>/dev/null | head -c 600 > "
                              "PIC.BIN",
                    "Sorry, dit is geen LBM of PCX bestand ..."},
        RefusalCase{"TrueColourPcx", kPlasma + "| ppmtopcx -24bit > PIC.BIN 2>/dev/null",
                    "Sorry, ik ondersteun enkel 16 kleuren PCX bestanden"},
        RefusalCase{"ManyColourPcx",
                    "convert -size 64x32 -seed 3 plasma:fractal +dither -colors 200 PIC.PCX && "
                    "mv PIC.PCX PIC.BIN",
                    "Sorry, ik ondersteun enkel 16 kleuren PCX bestanden"},
        // PNG files that are no palette PNG of colours 0-15 up to 640 x 480.
        RefusalCase{"TrueColourPng", kPlasma + "| pnmtopng > PIC.BIN 2>/dev/null",
                    "Sorry, dit PNG heeft ware kleuren (RGB, 16 bits) ..."},
        RefusalCase{"TrueColourPngWithAlpha",
                    "convert -size 64x32 -seed 3 plasma:fractal -alpha set png32:PIC.BIN",
                    "Sorry, dit PNG heeft ware kleuren (RGBA, 8 bits) ..."},
        RefusalCase{"GreyPng",
                    "pgmnoise -maxval 15 -randomseed 7 30 10 2>/dev/null | pnmtopng > PIC.BIN "
                    "2>/dev/null",
                    "Sorry, dit is een grijze PNG (4 bits) ..."},
        RefusalCase{"ManyColourPng",
                    "convert -size 64x32 -seed 3 plasma:fractal +dither -colors 200 png8:PIC.BIN",
                    "Sorry, dit PNG beeld gebruikt paletkleur 19"},
        RefusalCase{"WidePng", "convert -size 641x2 xc:red png8:PIC.BIN",
                    "Sorry, dit PNG beeld is 641 x 2 ..."},
        RefusalCase{"TallPng", "convert -size 2x481 xc:red png8:PIC.BIN",
                    "Sorry, dit PNG beeld is 2 x 481 ..."},
        RefusalCase{"CutPng",
                    "convert -size 64x32 -seed 3 plasma:fractal +dither -colors 16 png8:- | "
                    "head -c 400 > PIC.BIN",
                    "Sorry, dit PNG bestand is beschadigd ..."},
        RefusalCase{"TextFile", "printf 'P3\\n1 1\\n255\\n0 0 0\\n' > PIC.BIN",
                    "Sorry, dit is geen LBM of PCX bestand ..."},
        RefusalCase{"EmptyFile", ": > PIC.BIN", "Sorry, dit is geen LBM of PCX bestand ..."},
        RefusalCase{"MissingFile", "true", "Sorry, ik kan het bestand niet openen ..."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace converter
