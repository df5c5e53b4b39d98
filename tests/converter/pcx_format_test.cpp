// The PCX format on bytes in memory: the header check, which the reader makes before it
// reads the rest, against the whole decode; the plane lines as the decoder keeps them;
// the 256-colour palette behind the data.
#include "converter/pcx_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/converter/converter_fixture.h"

namespace converter {
namespace {

using convtest::Bytes;
using convtest::PcxHeader;
using convtest::PcxHeaderBytes;

template <typename T>
std::optional<PcxRefusal> RefusalOf(const pc::Result<T, PcxRefusal>& r) {
  if (r.ok()) return std::nullopt;
  return r.error();
}

Bytes File(PcxHeader h, Bytes data) {
  Bytes file = PcxHeaderBytes(h);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

PcxHeader Kind(uint8_t bits, uint8_t planes, uint16_t width, uint16_t height) {
  PcxHeader h;
  h.bitsPerPixel = bits;
  h.planes = planes;
  h.width = width;
  h.height = height;
  return h;
}

struct HeaderCase {
  const char* name;
  Bytes file;
  std::optional<PcxRefusal> header;  // what the first 128 bytes already tell
  std::optional<PcxRefusal> whole;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

Bytes With(Bytes b, size_t at, uint8_t value) {
  b[at] = value;
  return b;
}

class HeaderAndWhole : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderAndWhole, TheHeaderRefusesWhatTheWholeFileRefuses) {
  const HeaderCase& c = GetParam();
  std::span<const uint8_t> start =
      std::span<const uint8_t>(c.file).first(std::min<size_t>(c.file.size(), pcx::kHeaderBytes));
  EXPECT_EQ(RefusalOf(CheckPcxHeader(start)), c.header);
  EXPECT_EQ(RefusalOf(DecodePcx(c.file)), c.whole);
}

const Bytes kOneRow = File(Kind(1, 4, 8, 1), {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00});

INSTANTIATE_TEST_SUITE_P(
    Files, HeaderAndWhole,
    ::testing::Values(HeaderCase{"Planar", kOneRow, std::nullopt, std::nullopt},
                      HeaderCase{"ShorterThanItsHeader", Bytes(127, 0x0A), PcxRefusal::NotPcx,
                                 PcxRefusal::NotPcx},
                      HeaderCase{"NotRunLength", With(kOneRow, 2, 0), PcxRefusal::NotPcx,
                                 PcxRefusal::NotPcx},
                      HeaderCase{"ThreePlanes", File(Kind(1, 3, 8, 1), Bytes(64, 0)),
                                 PcxRefusal::UnsupportedColors, PcxRefusal::UnsupportedColors},
                      HeaderCase{"Wider", File(Kind(1, 4, 641, 1), Bytes(400, 0)),
                                 PcxRefusal::TooLarge, PcxRefusal::TooLarge},
                      HeaderCase{"EightBitLinesShorterThanTheWidth",
                                 With(File(Kind(8, 1, 8, 1), Bytes(8, 1)), pcx::kBytesPerLine, 7),
                                 PcxRefusal::NotPcx, PcxRefusal::NotPcx},
                      // Only the walk finds this.
                      HeaderCase{"DataEndsEarly", File(Kind(1, 4, 8, 2), {0x01, 0x02, 0x03, 0x04}),
                                 std::nullopt, PcxRefusal::DataEndsEarly}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PcxDecode, LinesKeepRunsOverTheirEndAndStartAfresh) {
  PcxHeader h = Kind(1, 4, 16, 1);
  h.bytesPerLine = 2;
  // Plane 0: a run of three (one past the end); plane 1: a run of none, then two bytes;
  // plane 2: one byte and a run of 63; plane 3: two bytes.
  auto decoded =
      DecodePcx(File(h, {0xC3, 0xFF, 0xC0, 0x77, 0x0F, 0x0E, 0x01, 0xFF, 0x5A, 0x02, 0x03, 0xEE}));
  ASSERT_TRUE(decoded.ok());
  const PcxPicture& picture = decoded.value();
  ASSERT_EQ(picture.Lines(), 4u);
  EXPECT_EQ(Bytes(picture.Line(0).begin(), picture.Line(0).end()), (Bytes{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Bytes(picture.Line(1).begin(), picture.Line(1).end()), (Bytes{0x0F, 0x0E}));
  EXPECT_EQ(picture.Line(2).size(), 64u);
  EXPECT_EQ(Bytes(picture.Line(3).begin(), picture.Line(3).end()), (Bytes{0x02, 0x03}));
  EXPECT_EQ(picture.dataEnd, pcx::kHeaderBytes + 11);
}

TEST(PcxDecode, LinesStopAtTheWidestDisplayRow) {
  PcxHeader h = Kind(8, 1, 600, 1);
  h.bytesPerLine = 700;
  Bytes data;
  for (int i = 0; i < 700; ++i) data.push_back(uint8_t(i % 16));
  auto decoded = DecodePcx(File(h, data));
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value().Line(0).size(), kMaxPcxLineBytes);
  EXPECT_EQ(decoded.value().Line(0)[639], 639 % 16);
}

TEST(PcxDecode, HighestColorCountsOnlyPixelsInsideTheWidth) {
  PcxHeader h = Kind(8, 1, 3, 1);
  h.bytesPerLine = 4;
  auto padded = DecodePcx(File(h, {1, 15, 3, 150}));  // the fourth byte is padding
  ASSERT_TRUE(padded.ok());
  EXPECT_EQ(padded.value().highestColor, 15);
  EXPECT_TRUE(padded.value().FitsPlanes());

  auto seventeen = DecodePcx(File(Kind(8, 1, 2, 1), {0xC2, 16}));
  ASSERT_TRUE(seventeen.ok());
  EXPECT_FALSE(seventeen.value().FitsPlanes());
}

TEST(PcxDecode, ThePaletteIsBehindTheFirstMarkerAfterTheData) {
  // The picture data itself holds a 0Ch; the palette's marker is the first one after it.
  Bytes file = File(Kind(8, 1, 2, 1), {0x0C, 0x0C});
  Bytes withPalette = file;
  withPalette.push_back(0x0C);
  for (int i = 0; i < 768; ++i) withPalette.push_back(uint8_t(i));
  auto decoded = DecodePcx(withPalette);
  ASSERT_TRUE(decoded.ok());
  ASSERT_EQ(decoded.value().palette256.size(), 768u);
  EXPECT_EQ(decoded.value().palette256[1], 1);
  EXPECT_EQ(decoded.value().palette256[767], uint8_t(767));

  withPalette.pop_back();  // one byte short: no palette
  decoded = DecodePcx(withPalette);
  ASSERT_TRUE(decoded.ok());
  EXPECT_TRUE(decoded.value().palette256.empty());
}

}  // namespace
}  // namespace converter
