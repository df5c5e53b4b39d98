#pragma once
// Where the picture goes in a window or on a screen, and where a pointer position over
// the window lands in the mouse driver's 640 x 480 space. Plain numbers, no SDL: every
// host that shows the machine uses it, and the tests drive it with tables.
//
// The picture always fills a 4:3 area, as on the monitors the programs were made for.
// `Integer` shows it at the largest whole multiple of 640 x 480 that fits (crisp, with
// borders); `Sharp` takes that multiple (at least 1) and then scales linearly to the
// largest 4:3 area (crisp pixels, no shimmer, no wide borders). An area smaller than
// 640 x 480 gets the largest 4:3 area under either.
#include <cstdint>

namespace pc {

enum class Scaler : uint8_t { Integer, Sharp };
// What the user asked for: a scaler, or the default rule (see DefaultScaler).
enum class ScalerChoice : uint8_t { Auto, Integer, Sharp };

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
  bool Empty() const { return w <= 0 || h <= 0; }
};

struct ViewLayout {
  int outputWidth = 0, outputHeight = 0;  // the drawable area, in its own pixels
  Rect picture;                           // the 4:3 picture, centred
  Scaler scaler = Scaler::Integer;
  // Integer: the multiple shown (0 when the area is smaller than 640 x 480). Sharp: the
  // multiple taken before the linear step (at least 1).
  int wholeScale = 1;
};

constexpr int kPictureWidth = 640, kPictureHeight = 480;

// The largest whole multiple of 640 x 480 that fits the area; 0 when none does.
int WholeScaleFitting(int width, int height);

// The default rule: integer when the largest whole multiple fills at least 80 % of the
// height, otherwise sharp. The same for a window and for the full screen.
Scaler DefaultScaler(int width, int height);

ViewLayout LayoutView(int outputWidth, int outputHeight, ScalerChoice choice);

struct PointerPosition {
  int x = 0, y = 0;
  bool operator==(const PointerPosition&) const = default;
};

// A position in window coordinates, as input events give them, to the pointer space.
// The window is windowWidth x windowHeight of those coordinates and its drawable is the
// layout's output (they differ on high-density displays). A position over the borders
// lies outside 0..639, 0..479; the mouse driver clamps it to its range.
PointerPosition WindowToPointer(const ViewLayout& layout, int windowWidth, int windowHeight,
                                int windowX, int windowY);

}  // namespace pc
