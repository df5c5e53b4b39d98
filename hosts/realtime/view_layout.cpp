/*
 * Fits the 640 x 480 picture into an output. It uses either the largest whole multiple, centred,
 * or the largest centred 4:3 rectangle. WindowToPointer maps a window position back through that
 * layout to a picture point.
 */
#include "hosts/realtime/view_layout.h"

#include <algorithm>

namespace pc {

namespace {

// The largest 4:3 area of the output, centred.
Rect LargestFourByThree(int width, int height) {
  int w, h;
  // Compares aspect ratios by cross-multiplying: for 1920 x 1080, 1920 x 480 exceeds 1080 x 640,
  // so the height limits it, giving h 1080, w 1440 and a left edge at 240.
  if (int64_t(width) * kPictureHeight > int64_t(height) * kPictureWidth) {
    h = height;
    w = int(int64_t(h) * kPictureWidth / kPictureHeight);
  } else {
    w = width;
    h = int(int64_t(w) * kPictureHeight / kPictureWidth);
  }
  // At least one pixel each way, so WindowToPointer never divides by a zero picture size.
  w = std::max(w, 1);
  h = std::max(h, 1);
  return Rect{(width - w) / 2, (height - h) / 2, w, h};
}

// Rounds towards minus infinity, so that a position left of or above the picture maps
// to a negative pointer position rather than to 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  // Division truncates toward zero, so -1 / 640 gives 0 with remainder -1; the signs differ, so
  // the result becomes -1.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int WholeScaleFitting(int width, int height) {
  // For example 1920 x 1080 gives min(3, 2) = 2.
  return std::max(0, std::min(width / kPictureWidth, height / kPictureHeight));
}

Scaler DefaultScaler(int width, int height) {
  const int scale = WholeScaleFitting(width, height);
  // 80 %: kPictureHeight * scale / height >= 4 / 5, in whole numbers.
  return scale >= 1 && int64_t(kPictureHeight) * scale * 5 >= int64_t(height) * 4 ? Scaler::Integer
                                                                                  : Scaler::Sharp;
}

ViewLayout LayoutView(int outputWidth, int outputHeight, ScalerChoice choice) {
  ViewLayout layout;
  layout.outputWidth = std::max(outputWidth, 1);
  layout.outputHeight = std::max(outputHeight, 1);
  const int w = layout.outputWidth, h = layout.outputHeight;
  layout.scaler = choice == ScalerChoice::Integer ? Scaler::Integer
                  : choice == ScalerChoice::Sharp ? Scaler::Sharp
                                                  : DefaultScaler(w, h);
  const int scale = WholeScaleFitting(w, h);
  if (layout.scaler == Scaler::Integer && scale >= 1) {
    layout.wholeScale = scale;
    const int pw = kPictureWidth * scale, ph = kPictureHeight * scale;
    layout.picture = Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
  } else {
    // Integer on an output smaller than 640 x 480 falls back to the 4:3 fit with wholeScale 0;
    // Sharp keeps at least 1.
    layout.wholeScale = layout.scaler == Scaler::Integer ? 0 : std::max(scale, 1);
    layout.picture = LargestFourByThree(w, h);
  }
  return layout;
}

PointerPosition WindowToPointer(const ViewLayout& layout, int windowWidth, int windowHeight,
                                int windowX, int windowY) {
  const int64_t ww = std::max(windowWidth, 1), wh = std::max(windowHeight, 1);
  const Rect& p = layout.picture;
  // Output pixel = window position x output / window; then the picture's share of it.
  const int64_t x = FloorDiv(
      (int64_t(windowX) * layout.outputWidth - int64_t(p.x) * ww) * kPictureWidth, ww * p.w);
  const int64_t y = FloorDiv(
      (int64_t(windowY) * layout.outputHeight - int64_t(p.y) * wh) * kPictureHeight, wh * p.h);
  // Clamped to the signed 16-bit range, so positions far outside the picture still fit.
  return PointerPosition{int(std::clamp<int64_t>(x, -32768, 32767)),
                         int(std::clamp<int64_t>(y, -32768, 32767))};
}

}  // namespace pc
