// Real files from other programs, made at test time: pictures that ImageMagick draws,
// turned into ILBM by netpbm, load with the right pixels and colours or are refused for
// the right reason; what SavePicture writes decodes in netpbm to the picture shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/ilbm_header.h"
#include "files/ilbm_reader.h"
#include "files/ilbm_writer.h"
#include "tests/files/dialog_fixture.h"

namespace files::testing {
namespace {

// The tests need all three tools on the PATH. If any one is missing they are skipped, not failed.
bool HavePeers() {
  return std::system(
             "command -v convert >/dev/null && command -v ppmtoilbm >/dev/null && "
             "command -v ilbmtoppm >/dev/null") == 0;
}

// Runs the command inside the scratch folder, quoted in single quotes, and throws away stderr.
// Callers compare the std::system status with 0.
int Shell(const fs::path& folder, const std::string& command) {
  std::string line = "cd '" + folder.string() + "' && (" + command + ") 2>/dev/null";
  return std::system(line.c_str());
}

struct Ppm {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Points at the red, green and blue bytes of pixel (x, y). Rows are stored top to bottom, width
  // pixels each.
  const uint8_t* At(int x, int y) const { return &rgb[size_t(3 * (y * width + x))]; }
};

// Binary P6 with a maxval of 255, as convert and ilbmtoppm write it.
Ppm ReadPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Ppm ppm;
  // Skips whitespace and any '#' comment lines that come between the header fields.
  auto skip = [&] {
    while (true) {
      in >> std::ws;
      if (in.peek() != '#') break;
      std::string comment;
      std::getline(in, comment);
    }
  };
  in >> magic;
  skip();
  in >> ppm.width;
  skip();
  in >> ppm.height;
  skip();
  in >> maxval;
  // Uses up the single whitespace byte after maxval, which comes just before the pixel data.
  in.get();
  // Any other format gives an empty Ppm of width 0, which the callers' width checks then catch.
  if (magic != "P6" || maxval != 255) return Ppm{};
  ppm.rgb.resize(size_t(3 * ppm.width * ppm.height));
  in.read(reinterpret_cast<char*>(ppm.rgb.data()), std::streamsize(ppm.rgb.size()));
  // Pixel data shorter than width x height x 3 also gives the empty Ppm.
  if (!in) return Ppm{};
  return ppm;
}

// The fixed seed makes the plasma picture the same on every run. -colors limits it to that many
// colours, and -depth 8 gives the maxval of 255 that ReadPpm needs.
std::string Source(int width, int height, int colors) {
  std::ostringstream command;
  command << "convert -seed 1 -size " << width << "x" << height << " plasma:fractal -colors "
          << colors << " -depth 8 src.ppm";
  return command.str();
}

class PeerReaderTest : public MachineTest {
 protected:
  void SetUp() override {
    if (!HavePeers()) GTEST_SKIP() << "ImageMagick or netpbm missing";
  }
};

struct PeerSize {
  int width, height;
};

void PrintTo(const PeerSize& c, std::ostream* os) {
  *os << c.width << 'x' << c.height;
}

class PeerPictures : public PeerReaderTest, public ::testing::WithParamInterface<PeerSize> {};

TEST_P(PeerPictures, LoadWithTheirPixelsAndColors) {
  auto [width, height] = GetParam();
  // The options ask for four planes without compression, the only kind of file the loads in this
  // fixture accept.
  ASSERT_EQ(Shell(folder(), Source(width, height, 16) +
                                " && ppmtoilbm -fixplanes 4 -nocompress src.ppm > PEER.LBM"),
            0);
  Ppm source = ReadPpm(folder() / "src.ppm");
  ASSERT_EQ(source.width, width);
  // Fills the buffers with 0x5A so that any pixel the load leaves unwritten shows up as a wrong
  // colour.
  FillBuffers(0x5A);

  LoadResult result = Load("PEER.LBM");

  ASSERT_TRUE(result.ok()) << int(result.error());
  // The bytes per row is the width rounded up to whole bytes. For example, 100 pixels give 13.
  EXPECT_EQ(size_, (PictureSize{uint16_t(width), uint16_t(height), uint16_t((width + 7) / 8)}));
  std::array<pc::DacColor, 16> colors = Colors();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* rgb = source.At(x, y);
      pc::DacColor shown = colors[BufferPixel(x, y)];
      // The DAC keeps six bits per channel, so each 8-bit source value is expected shifted right
      // by two. For example, 255 gives 63 and 130 gives 32.
      ASSERT_EQ(shown,
                (pc::DacColor{uint8_t(rgb[0] >> 2), uint8_t(rgb[1] >> 2), uint8_t(rgb[2] >> 2)}))
          << "pixel " << x << "," << y;
    }
  }
}

// Neither 100 nor 37 is a round size, so the file rows carry padding past the picture.
INSTANTIATE_TEST_SUITE_P(Sizes, PeerPictures,
                         ::testing::Values(PeerSize{640, 480}, PeerSize{320, 200},
                                           PeerSize{100, 37}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

struct PeerRefusal {
  const char* name;
  std::string command;  // makes PEER.LBM
  LoadStatus status;
};

void PrintTo(const PeerRefusal& c, std::ostream* os) {
  *os << c.name;
}

class PeerRefusals : public PeerReaderTest, public ::testing::WithParamInterface<PeerRefusal> {};

TEST_P(PeerRefusals, RefusedForTheirReason) {
  ASSERT_EQ(Shell(folder(), GetParam().command), 0);
  FillBuffers(0x5A);
  // The buffers and colours are taken before the load, because a refused load must leave both
  // exactly as they were.
  std::vector<uint8_t> buffers = BufferSnapshot();
  std::array<pc::DacColor, 16> colors = Colors();

  LoadResult result = Load("PEER.LBM");

  EXPECT_EQ(RefusalOf(result), GetParam().status);
  EXPECT_EQ(BufferSnapshot(), buffers);
  EXPECT_EQ(Colors(), colors);
}

// Without -nocompress, ppmtoilbm's default output is expected to be refused as compressed. 641 and
// 481 are each one past the 640 x 480 limit.
INSTANTIATE_TEST_SUITE_P(
    Files, PeerRefusals,
    ::testing::Values(
        PeerRefusal{"Compressed",
                    Source(64, 20, 16) + " && ppmtoilbm -fixplanes 4 src.ppm > PEER.LBM",
                    LoadStatus::Compressed},
        PeerRefusal{"CompressedEightPlanes",
                    Source(64, 20, 16) + " && ppmtoilbm -fixplanes 8 -compress src.ppm > PEER.LBM",
                    LoadStatus::Compressed},
        PeerRefusal{
            "EightPlanes",
            Source(64, 20, 16) + " && ppmtoilbm -fixplanes 8 -nocompress src.ppm > PEER.LBM",
            LoadStatus::NotSixteenColours},
        PeerRefusal{"ThreePlanes",
                    Source(64, 20, 8) + " && ppmtoilbm -fixplanes 3 -nocompress src.ppm > PEER.LBM",
                    LoadStatus::NotSixteenColours},
        PeerRefusal{"Text", "printf 'Geen plaatje maar tekst.\\r\\n' > PEER.LBM",
                    LoadStatus::NotIlbm},
        PeerRefusal{
            "TooWide",
            Source(641, 8, 16) + " && ppmtoilbm -fixplanes 4 -nocompress src.ppm > PEER.LBM",
            LoadStatus::TooBig},
        PeerRefusal{
            "TooHigh",
            Source(16, 481, 16) + " && ppmtoilbm -fixplanes 4 -nocompress src.ppm > PEER.LBM",
            LoadStatus::TooBig}),
    [](const auto& info) { return std::string(info.param.name); });

// --- what we write, netpbm reads ----------------------------------------------------------

class PeerWriterTest : public DialogTest {
 protected:
  void SetUp() override {
    if (!HavePeers()) GTEST_SKIP() << "netpbm missing";
  }

  // Writes PatternPixel into the four plane buffers, eight pixels to a byte with the leftmost
  // pixel in the high bit, 80 bytes per row.
  void Paint() {
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; x += 8) {
        for (int plane = 0; plane < 4; ++plane) {
          uint8_t byte = 0;
          for (int bit = 0; bit < 8; ++bit) {
            if ((PatternPixel(x + bit, y) >> plane) & 1) byte |= uint8_t(0x80 >> bit);
          }
          Plane(plane)[y * 80 + x / 8] = byte;
        }
      }
    }
  }

  // Colours of our own, with colour 5 sent through another DAC register.
  void SetColors(int seed) {
    // Colours come from the seed, masked to six bits. After that, palette register 5 points at DAC
    // register 40, so colour 5 is read through a register outside 0..15.
    for (int i = 0; i < 16; ++i) {
      machine().video.SetDacRegister(uint8_t(i), uint8_t((i * 4 + seed) & 63),
                                     uint8_t((i * 9 + seed) & 63), uint8_t((63 - i * 3) & 63));
    }
    machine().video.SetPaletteRegister(5, 40);
    machine().video.SetDacRegister(40, 63, uint8_t(seed & 63), 1);
  }

  void Save(const char* name) {
    // SavePicture takes the name from the same buffer that the name entry fills.
    std::snprintf(state.fileNameBuffer.data(), state.fileNameBuffer.size(), "%s", name);
    pc::ScriptHost script;
    ASSERT_TRUE(Run(script, [&] { SavePicture(in, state); }));
  }
};

TEST_F(PeerWriterTest, SavedPictureDecodesToTheShownPixelsAndColors) {
  Paint();
  SetColors(7);
  Save("OUT.LBM");
  ASSERT_EQ(fs::file_size(folder() / "OUT.LBM"), kSavedFileBytes);
  ASSERT_EQ(Shell(folder(), "ilbmtoppm OUT.LBM > out.ppm"), 0);
  Ppm decoded = ReadPpm(folder() / "out.ppm");
  ASSERT_EQ(decoded.width, 640);
  ASSERT_EQ(decoded.height, 480);
  std::array<pc::DacColor, 16> colors = Colors();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      pc::DacColor c = colors[PatternPixel(x, y)];
      const uint8_t* rgb = decoded.At(x, y);
      // The expected 8-bit value is the six-bit DAC value times 4. For example, 63 gives 252.
      ASSERT_EQ(rgb[0], c.red * 4) << x << "," << y;
      ASSERT_EQ(rgb[1], c.green * 4) << x << "," << y;
      ASSERT_EQ(rgb[2], c.blue * 4) << x << "," << y;
    }
  }
}

TEST_F(PeerWriterTest, EverySaveHasTheSameHeaderButTheColorMap) {
  Paint();
  std::vector<std::vector<uint8_t>> files;
  for (int seed : {3, 30}) {
    SetColors(seed);
    std::string name = "SAVE" + std::to_string(seed) + ".LBM";
    Save(name.c_str());
    files.push_back(ReadBytes(folder() / name));
    ASSERT_EQ(files.back().size(), kSavedFileBytes);
    for (int i = 0; i < 16; ++i) {
      pc::DacColor c = Color(i);
      // The colour map holds three bytes per colour starting at kColorMapOffset, each value the
      // six-bit DAC value times 4.
      EXPECT_EQ(files.back()[size_t(kColorMapOffset + 3 * i)], c.red * 4);
      EXPECT_EQ(files.back()[size_t(kColorMapOffset + 3 * i + 1)], c.green * 4);
      EXPECT_EQ(files.back()[size_t(kColorMapOffset + 3 * i + 2)], c.blue * 4);
    }
  }
  for (const auto& file : files) {
    for (int i = 0; i < kIlbmHeaderBytes; ++i) {
      // 48 bytes are 16 colours of three bytes each. They are the only header bytes allowed to
      // differ from the template.
      if (i >= kColorMapOffset && i < kColorMapOffset + 48) continue;
      ASSERT_EQ(file[size_t(i)], kIlbmHeaderTemplate[size_t(i)]) << "byte " << i;
    }
  }
  // The two seeds give different colour maps, so the two files must differ.
  EXPECT_NE(files[0], files[1]);
}

// Our own reader takes back exactly what was written: planes and colours.
TEST_F(PeerWriterTest, SaveThenLoadGivesThePlanesAndColorsBack) {
  Paint();
  SetColors(11);
  std::vector<uint8_t> planes = BufferSnapshot();
  std::array<pc::DacColor, 16> colors = Colors();
  Save("BACK.LBM");
  FillBuffers(0);
  // Sets mode 12h anew before the load, so the colours compared afterwards have to come back from
  // the file.
  machine().video.SetMode(0x12);
  ASSERT_TRUE(Load("BACK.LBM").ok());
  EXPECT_EQ(BufferSnapshot(), planes);
  EXPECT_EQ(Colors(), colors);
}

}  // namespace
}  // namespace files::testing
