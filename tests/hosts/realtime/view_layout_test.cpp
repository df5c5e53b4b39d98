// Where the picture goes in windows and screens of every kind, and where a position over
// the window lands in the pointer space: whole multiples 1-3, both scalers, letterboxed
// windows, windows smaller than 640 x 480, full screens that whole multiples do not fill,
// and a high-density display whose drawable has more pixels than the window has
// coordinates.
#include "hosts/realtime/view_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace pc {
namespace {

struct Screen {
  const char* name;
  int width, height;
  ScalerChoice choice;
  Rect picture;
  Scaler scaler;
  int wholeScale;
};

void PrintTo(const Screen& s, std::ostream* os) {
  *os << s.name;
}

class Layouts : public ::testing::TestWithParam<Screen> {};

TEST_P(Layouts, PutThePictureWhereTheScalerSays) {
  const Screen& s = GetParam();
  const ViewLayout layout = LayoutView(s.width, s.height, s.choice);
  EXPECT_EQ(layout.picture, s.picture);
  EXPECT_EQ(layout.scaler, s.scaler);
  EXPECT_EQ(layout.wholeScale, s.wholeScale);
  // Always 4:3 (to a pixel) and inside the output.
  EXPECT_LE(std::abs(layout.picture.w * 3 - layout.picture.h * 4), 4);
  EXPECT_GE(layout.picture.x, 0);
  EXPECT_GE(layout.picture.y, 0);
  EXPECT_LE(layout.picture.x + layout.picture.w, s.width);
  EXPECT_LE(layout.picture.y + layout.picture.h, s.height);
}

constexpr auto kAuto = ScalerChoice::Auto, kInteger = ScalerChoice::Integer,
               kSharp = ScalerChoice::Sharp;

INSTANTIATE_TEST_SUITE_P(
    Screens, Layouts,
    ::testing::Values(
        Screen{"Scale1", 640, 480, kAuto, {0, 0, 640, 480}, Scaler::Integer, 1},
        Screen{"Scale2", 1280, 960, kAuto, {0, 0, 1280, 960}, Scaler::Integer, 2},
        Screen{"Scale3", 1920, 1440, kAuto, {0, 0, 1920, 1440}, Scaler::Integer, 3},
        Screen{"Scale3Sharp", 1920, 1440, kSharp, {0, 0, 1920, 1440}, Scaler::Sharp, 3},
        // A window made wider and taller by hand: the whole multiple with borders, or
        // sharp to the largest 4:3 area.
        Screen{"LetterboxInteger", 1000, 700, kInteger, {180, 110, 640, 480}, Scaler::Integer, 1},
        Screen{"LetterboxSharp", 1000, 700, kSharp, {33, 0, 933, 700}, Scaler::Sharp, 1},
        Screen{
            "LetterboxAutoFillsEnough", 1400, 1000, kAuto, {60, 20, 1280, 960}, Scaler::Integer, 2},
        // Smaller than 640 x 480: the largest 4:3 area under either scaler.
        Screen{"SmallInteger", 320, 240, kInteger, {0, 0, 320, 240}, Scaler::Integer, 0},
        Screen{"SmallAuto", 500, 480, kAuto, {0, 52, 500, 375}, Scaler::Sharp, 1},
        // Full screens: the default fills them with sharp unless a multiple fills 80 %.
        Screen{"Laptop1366x768", 1366, 768, kAuto, {171, 0, 1024, 768}, Scaler::Sharp, 1},
        Screen{
            "Laptop1366x768Integer", 1366, 768, kInteger, {363, 144, 640, 480}, Scaler::Integer, 1},
        Screen{"Wide1280x800", 1280, 800, kAuto, {107, 0, 1066, 800}, Scaler::Sharp, 1},
        Screen{"FullHd", 1920, 1080, kAuto, {320, 60, 1280, 960}, Scaler::Integer, 2},
        Screen{"FullHdSharp", 1920, 1080, kSharp, {240, 0, 1440, 1080}, Scaler::Sharp, 2},
        Screen{"Old1024x768", 1024, 768, kAuto, {0, 0, 1024, 768}, Scaler::Sharp, 1},
        Screen{"Uhd", 3840, 2160, kAuto, {640, 120, 2560, 1920}, Scaler::Integer, 4}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Layout, DefaultScalerDrawsTheLineAtEightyPercent) {
  // 480 of 600 is 80 %: integer; 480 of 601 is less: sharp.
  EXPECT_EQ(DefaultScaler(800, 600), Scaler::Integer);
  EXPECT_EQ(DefaultScaler(800, 601), Scaler::Sharp);
  EXPECT_EQ(DefaultScaler(639, 480), Scaler::Sharp);  // no whole multiple fits
  EXPECT_EQ(WholeScaleFitting(1279, 960), 1);
  EXPECT_EQ(WholeScaleFitting(1280, 959), 1);
  EXPECT_EQ(WholeScaleFitting(100, 100), 0);
}

// --- the pointer: each window position lands on the picture pixel shown there -----------

struct Pointing {
  const char* name;
  int outputWidth, outputHeight;  // the drawable
  int windowWidth, windowHeight;  // the window in event coordinates
  ScalerChoice choice;
};

void PrintTo(const Pointing& p, std::ostream* os) {
  *os << p.name;
}

class Pointer : public ::testing::TestWithParam<Pointing> {};

// Every picture pixel: the window positions over its area map to it, and the positions
// just outside map to its neighbours, whatever the scale.
TEST_P(Pointer, EveryPicturePixelIsReachedWhereItIsShown) {
  const Pointing& p = GetParam();
  const ViewLayout layout = LayoutView(p.outputWidth, p.outputHeight, p.choice);
  const Rect& pic = layout.picture;
  // Window coordinates of drawable pixel (ox, oy): the drawable is windowWidth /
  // outputWidth of a coordinate per pixel.
  auto windowX = [&](int ox) { return ox * p.windowWidth / p.outputWidth; };
  auto windowY = [&](int oy) { return oy * p.windowHeight / p.outputHeight; };
  // Picture pixel x covers drawable columns [pic.x + x * pic.w / 640, pic.x + (x + 1) *
  // pic.w / 640).
  for (int x = 0; x < kPictureWidth; x += 7) {
    const int first = pic.x + (x * pic.w + kPictureWidth - 1) / kPictureWidth;
    const int last = pic.x + ((x + 1) * pic.w - 1) / kPictureWidth;
    if (first > last) continue;  // shrunk away in a small window
    for (int ox : {first, last}) {
      if (windowX(ox) * p.outputWidth / p.windowWidth != ox) continue;  // no coordinate there
      EXPECT_EQ(
          WindowToPointer(layout, p.windowWidth, p.windowHeight, windowX(ox), windowY(pic.y)).x, x)
          << "drawable column " << ox;
    }
  }
  for (int y = 0; y < kPictureHeight; y += 5) {
    const int first = pic.y + (y * pic.h + kPictureHeight - 1) / kPictureHeight;
    if (first > pic.y + ((y + 1) * pic.h - 1) / kPictureHeight) continue;
    if (windowY(first) * p.outputHeight / p.windowHeight != first) continue;
    EXPECT_EQ(
        WindowToPointer(layout, p.windowWidth, p.windowHeight, windowX(pic.x), windowY(first)).y, y)
        << "drawable row " << first;
  }
  // The corners, and the borders beyond them, which the driver clamps.
  const PointerPosition topLeft =
      WindowToPointer(layout, p.windowWidth, p.windowHeight, windowX(pic.x), windowY(pic.y));
  EXPECT_EQ(topLeft, (PointerPosition{0, 0}));
  const PointerPosition bottomRight =
      WindowToPointer(layout, p.windowWidth, p.windowHeight, windowX(pic.x + pic.w - 1),
                      windowY(pic.y + pic.h - 1));
  // The last pixel of the picture as shown: 639, 479 unless the picture was shrunk.
  EXPECT_EQ(bottomRight.x, (pic.w - 1) * kPictureWidth / pic.w);
  EXPECT_EQ(bottomRight.y, (pic.h - 1) * kPictureHeight / pic.h);
  if (pic.w >= kPictureWidth) {
    EXPECT_EQ(bottomRight, (PointerPosition{kPictureWidth - 1, kPictureHeight - 1}));
  }
  const PointerPosition corner = WindowToPointer(layout, p.windowWidth, p.windowHeight, 0, 0);
  const PointerPosition farCorner =
      WindowToPointer(layout, p.windowWidth, p.windowHeight, p.windowWidth - 1, p.windowHeight - 1);
  EXPECT_EQ(corner.x<0, pic.x> 0);
  EXPECT_EQ(corner.y<0, pic.y> 0);
  EXPECT_EQ(farCorner.x >= kPictureWidth, pic.x + pic.w < p.outputWidth);
  EXPECT_EQ(farCorner.y >= kPictureHeight, pic.y + pic.h < p.outputHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Pointer,
    ::testing::Values(Pointing{"Scale1", 640, 480, 640, 480, ScalerChoice::Auto},
                      Pointing{"Scale2", 1280, 960, 1280, 960, ScalerChoice::Auto},
                      Pointing{"Scale3", 1920, 1440, 1920, 1440, ScalerChoice::Auto},
                      Pointing{"Scale2Sharp", 1280, 960, 1280, 960, ScalerChoice::Sharp},
                      Pointing{"LetterboxInteger", 1000, 700, 1000, 700, ScalerChoice::Integer},
                      Pointing{"LetterboxSharp", 1000, 700, 1000, 700, ScalerChoice::Sharp},
                      Pointing{"SmallerThanThePicture", 500, 400, 500, 400, ScalerChoice::Auto},
                      Pointing{"FullScreen1366x768", 1366, 768, 1366, 768, ScalerChoice::Auto},
                      Pointing{"FullScreen1280x800", 1280, 800, 1280, 800, ScalerChoice::Auto},
                      Pointing{"FullScreenHdInteger", 1920, 1080, 1920, 1080,
                               ScalerChoice::Integer},
                      Pointing{"HighDensity", 1280, 960, 640, 480, ScalerChoice::Auto}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pc
