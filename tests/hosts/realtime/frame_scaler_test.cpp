// The host's own scaling into a window's pixels: whole multiples repeat each pixel
// exactly; sharp keeps the inside of each enlarged pixel its own colour and blends only
// across the edges; redrawing only a changed rectangle gives what a whole redraw gives.
#include "hosts/realtime/frame_scaler.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace pc {
namespace {

// A frame whose pixels are all different: one channel per coordinate.
ScreenImage Pattern(int width, int height) {
  ScreenImage frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      frame.pixels[size_t(y) * width + x] = 0xFF000000u | uint32_t(x & 0xFF) |
                                            uint32_t(y & 0xFF) << 8 |
                                            uint32_t(x >> 8 | y >> 8 << 4) << 16;
  return frame;
}

uint32_t FramePixel(const ScreenImage& f, int x, int y) {
  return f.pixels[size_t(y) * f.width + x];
}

std::vector<uint32_t> Draw(FrameScaler& scaler, const ViewLayout& layout,
                           const ScreenImage& frame) {
  std::vector<uint32_t> out(size_t(layout.outputWidth) * layout.outputHeight, 0x12345678);
  scaler.Draw(frame, out.data(), layout.outputWidth, layout.picture);
  return out;
}

TEST(FrameScaler, WholeMultiplesRepeatEachPixel) {
  for (int k : {1, 2, 3}) {
    const ViewLayout layout = LayoutView(640 * k + 100, 480 * k + 60, ScalerChoice::Integer);
    ASSERT_EQ(layout.wholeScale, k);
    const ScreenImage frame = Pattern(640, 480);
    FrameScaler scaler;
    scaler.Configure(layout, 640, 480);
    const std::vector<uint32_t> out = Draw(scaler, layout, frame);
    const Rect& p = layout.picture;
    for (int oy = 0; oy < layout.outputHeight; oy += 7) {
      for (int ox = 0; ox < layout.outputWidth; ox += 3) {
        const uint32_t got = out[size_t(oy) * layout.outputWidth + ox];
        const bool inside = ox >= p.x && ox < p.x + p.w && oy >= p.y && oy < p.y + p.h;
        const uint32_t want =
            inside ? FramePixel(frame, (ox - p.x) / k, (oy - p.y) / k) : 0x12345678u;
        ASSERT_EQ(got, want) << "scale " << k << " at " << ox << "," << oy;
      }
    }
  }
}

// Sharp at 1366 x 768: 1.6 times. A pixel whose enlarged area holds no edge shows its
// colour unblended; the colours at an edge lie between the two neighbours.
TEST(FrameScaler, SharpBlendsOnlyAcrossEdges) {
  const ViewLayout layout = LayoutView(1366, 768, ScalerChoice::Auto);
  ASSERT_EQ(layout.scaler, Scaler::Sharp);
  ScreenImage frame = Pattern(640, 480);
  // Two flat colours, left and right half, so blending shows as in-between values.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      frame.pixels[size_t(y) * 640 + x] = x < 320 ? 0xFF000000u : 0xFFFFFFFFu;
  FrameScaler scaler;
  scaler.Configure(layout, 640, 480);
  const std::vector<uint32_t> out = Draw(scaler, layout, frame);
  const Rect& p = layout.picture;
  std::set<uint32_t> row;
  for (int ox = p.x; ox < p.x + p.w; ++ox) row.insert(out[size_t(300) * layout.outputWidth + ox]);
  EXPECT_TRUE(row.count(0xFF000000u));
  EXPECT_TRUE(row.count(0xFFFFFFFFu));
  // One edge, a picture pixel (1.6 output pixels) wide at most: at most two blends.
  EXPECT_LE(row.size(), 4u);
  // Far from the edge, the flat colours exactly.
  EXPECT_EQ(out[size_t(300) * layout.outputWidth + p.x + 100], 0xFF000000u);
  EXPECT_EQ(out[size_t(300) * layout.outputWidth + p.x + p.w - 100], 0xFFFFFFFFu);
}

struct Change {
  const char* name;
  int outputWidth, outputHeight;
  ScalerChoice choice;
  Rect frameRect;  // what changed in the frame
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class PartialRedraw : public ::testing::TestWithParam<Change> {};

// The frame changes inside a rectangle; redrawing only the output rectangle that it
// reaches must leave the output exactly as a whole redraw of the new frame would.
TEST_P(PartialRedraw, EqualsAWholeRedraw) {
  const Change& c = GetParam();
  const ViewLayout layout = LayoutView(c.outputWidth, c.outputHeight, c.choice);
  FrameScaler scaler;
  scaler.Configure(layout, 640, 480);
  ScreenImage frame = Pattern(640, 480);
  std::vector<uint32_t> out = Draw(scaler, layout, frame);
  for (int y = c.frameRect.y; y < c.frameRect.y + c.frameRect.h; ++y)
    for (int x = c.frameRect.x; x < c.frameRect.x + c.frameRect.w; ++x)
      frame.pixels[size_t(y) * 640 + x] ^= 0x00A5A5A5u;
  const Rect area = scaler.OutputRectFor(c.frameRect);
  ASSERT_FALSE(area.Empty());
  scaler.Draw(frame, out.data(), layout.outputWidth, area);
  const std::vector<uint32_t> whole = Draw(scaler, layout, frame);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], whole[i]) << "output pixel " << i;
  // And the rectangle stays near the change: no whole rows or columns for a small one.
  if (c.frameRect.w < 100) {
    EXPECT_LT(area.w, layout.picture.w / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PartialRedraw,
    ::testing::Values(Change{"PointerAtScale2", 1280, 960, ScalerChoice::Auto, {100, 50, 11, 17}},
                      Change{"BandAtScale3", 1920, 1440, ScalerChoice::Auto, {0, 200, 640, 32}},
                      Change{"SharpPointer", 1366, 768, ScalerChoice::Auto, {301, 201, 11, 17}},
                      Change{"SharpAtTheEdge", 1280, 800, ScalerChoice::Auto, {629, 463, 11, 17}},
                      Change{"SmallWindow", 500, 400, ScalerChoice::Auto, {0, 0, 11, 17}},
                      Change{"Letterboxed", 1000, 700, ScalerChoice::Integer, {320, 240, 5, 5}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pc
