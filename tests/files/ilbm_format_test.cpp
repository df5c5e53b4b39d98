// The ILBM format on bytes in memory: where the layout finds the rows and colours, and
// the check of the first bytes, which the reader makes before it reads the rest, against
// the whole parse: the same refusal for the same file, and nothing taken from bytes a
// short read did not bring.
#include "files/ilbm_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "tests/files/files_fixture.h"

namespace files::testing {
namespace {

constexpr IlbmLimits kPaintLimits{80, 480};

std::optional<IlbmRefusal> RefusalOf(const pc::Result<IlbmLayout, IlbmRefusal>& r) {
  if (r.ok()) return std::nullopt;
  return r.error();
}
std::optional<IlbmRefusal> RefusalOf(const pc::Result<IlbmHeaderFields, IlbmRefusal>& r) {
  if (r.ok()) return std::nullopt;
  return r.error();
}

std::span<const uint8_t> Start(const std::vector<uint8_t>& file) {
  return std::span<const uint8_t>(file).first(std::min<size_t>(file.size(), ilbm::kHeaderBytes));
}

std::vector<uint8_t> Picture(BmhdFields fields, int bodyRows = -1) {
  int rows = bodyRows < 0 ? fields.height : bodyRows;
  return FormBuilder()
      .Chunk("BMHD", Bmhd(fields))
      .Chunk("CMAP", ColorMap(16))
      .Chunk("BODY", Body(std::min<int>(fields.width, 640), rows, PatternPixel))
      .Bytes();
}

TEST(IlbmLayout, PlaneRowsSkipTheMaskPlaneAndThePadding) {
  // 33 pixels: 5 bytes of picture per plane row, 6 in the file.
  std::vector<uint8_t> body = Body(33, 7, PatternPixel, /*maskPlane=*/true);
  std::vector<uint8_t> file = FormBuilder()
                                  .Chunk("BMHD", Bmhd({33, 7, 4, 1, 0}))
                                  .Chunk("ANNO", {'o', 'd', 'd'})
                                  .Chunk("BODY", body)
                                  .Chunk("CMAP", ColorMap(5))
                                  .Bytes();
  auto parsed = ParseIlbm(file, kPaintLimits);
  ASSERT_TRUE(parsed.ok());
  const IlbmLayout& layout = parsed.value();
  EXPECT_EQ(layout.header.size, (PictureSize{33, 7, 5}));
  EXPECT_EQ(layout.ColorEntries(), 5u);
  EXPECT_EQ(layout.colorMap[0], ColorMap(5)[0]);
  for (uint32_t row = 0; row < 7; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      std::span<const uint8_t> bytes = layout.PlaneRow(row, plane);
      ASSERT_EQ(bytes.size(), 5u);
      const uint8_t* expected = body.data() + (row * 5 + uint32_t(plane)) * 6;
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected)) << row << "," << plane;
    }
  }
}

TEST(IlbmLayout, ColorMapIsWholeEntriesAndAtMostSixteen) {
  for (auto [mapBytes, entries] : {std::pair{0, 0}, {7, 2}, {48, 16}, {96, 16}}) {
    std::vector<uint8_t> map(size_t(mapBytes), 9);
    auto parsed = ParseIlbm(FormBuilder()
                                .Chunk("BMHD", Bmhd({8, 1}))
                                .Chunk("CMAP", map)
                                .Chunk("BODY", Body(8, 1, PatternPixel))
                                .Bytes(),
                            kPaintLimits);
    ASSERT_TRUE(parsed.ok()) << mapBytes;
    EXPECT_EQ(parsed.value().ColorEntries(), size_t(entries)) << mapBytes;
    EXPECT_EQ(parsed.value().colorMap.size(), size_t(entries) * 3) << mapBytes;
  }
}

// --- the first bytes against the whole file -------------------------------------------

struct HeaderCase {
  const char* name;
  std::vector<uint8_t> file;
  std::optional<IlbmRefusal> header;  // what the first bytes already tell
  std::optional<IlbmRefusal> whole;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

std::vector<uint8_t> PcxLike() {
  std::vector<uint8_t> bytes(4000, 0x55);
  bytes[0] = 0x0A;
  bytes[2] = 1;
  return bytes;
}

class HeaderAndWhole : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderAndWhole, TheFirstBytesRefuseWhatTheWholeFileRefuses) {
  const HeaderCase& c = GetParam();
  EXPECT_EQ(RefusalOf(CheckIlbmHeader(Start(c.file), c.file.size(), kPaintLimits)), c.header);
  EXPECT_EQ(RefusalOf(ParseIlbm(c.file, kPaintLimits)), c.whole);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeaderAndWhole,
    ::testing::Values(
        HeaderCase{"Good", Picture({16, 2}), std::nullopt, std::nullopt},
        HeaderCase{"Pcx", PcxLike(), IlbmRefusal::NotIlbm, IlbmRefusal::NotIlbm},
        HeaderCase{"Empty", {}, IlbmRefusal::NotIlbm, IlbmRefusal::NotIlbm},
        HeaderCase{"Compressed", Picture({16, 2, 8, 0, 1}), IlbmRefusal::Compressed,
                   IlbmRefusal::Compressed},
        HeaderCase{"ThreePlanes", Picture({16, 2, 3}), IlbmRefusal::NotSixteenColours,
                   IlbmRefusal::NotSixteenColours},
        HeaderCase{"TooWide", Picture({641, 2}), IlbmRefusal::TooBig, IlbmRefusal::TooBig},
        HeaderCase{"TooHigh", Picture({8, 481}), IlbmRefusal::TooBig, IlbmRefusal::TooBig},
        HeaderCase{"FormPastTheFile", Cut(Picture({64, 4}), 100), IlbmRefusal::NotIlbm,
                   IlbmRefusal::NotIlbm},
        HeaderCase{"CutInBmhd", Cut(Picture({64, 4}), 30), IlbmRefusal::NotIlbm,
                   IlbmRefusal::NotIlbm},
        // Only the chunk walk finds these.
        HeaderCase{"BodyTooShort", Picture({16, 4}, 3), std::nullopt, IlbmRefusal::NotIlbm},
        HeaderCase{"NoBody",
                   FormBuilder().Chunk("BMHD", Bmhd({16, 2})).Chunk("CMAP", ColorMap(4)).Bytes(),
                   std::nullopt, IlbmRefusal::NotIlbm}),
    [](const auto& param) { return std::string(param.param.name); });

// A short read of the first bytes: the check judges the bytes it was given and takes
// nothing from beyond them, whatever length the file claims.
TEST(IlbmHeaderCheck, ShortStartIsNotEnough) {
  std::vector<uint8_t> file = Picture({16, 2});
  ASSERT_TRUE(CheckIlbmHeader(Start(file), file.size(), kPaintLimits).ok());
  for (size_t have = 0; have < ilbm::kHeaderBytes; ++have) {
    std::vector<uint8_t> start(file.begin(), file.begin() + long(have));
    EXPECT_EQ(RefusalOf(CheckIlbmHeader(start, file.size(), kPaintLimits)), IlbmRefusal::NotIlbm)
        << have;
  }
}

// Every cut of a good file is refused as a cut file, never read past its end (the
// sanitizer builds see any read beyond the copy).
TEST(IlbmParse, EveryCutOfAFileIsRefused) {
  std::vector<uint8_t> file = Picture({24, 3});
  for (size_t keep = 0; keep < file.size(); ++keep) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + long(keep));
    EXPECT_EQ(RefusalOf(ParseIlbm(cut, kPaintLimits)), IlbmRefusal::NotIlbm) << keep;
  }
}

}  // namespace
}  // namespace files::testing
