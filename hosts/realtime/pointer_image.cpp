#include "hosts/realtime/pointer_image.h"

#include <algorithm>
#include <string_view>

namespace pc {

namespace {

// 'O' outline in colour 0, 'W' inside in colour 15, blank left alone; tip at (0, 0).
// clang-format off
constexpr std::string_view kArrow[] = {
    "O",
    "OO",
    "OWO",
    "OWWO",
    "OWWWO",
    "OWWWWO",
    "OWWWWWO",
    "OWWWWWWO",
    "OWWWWWWWO",
    "OWWWWWWWWO",
    "OWWWWWOOOOO",
    "OWWOWWO",
    "OWO OWWO",
    "OO  OWWO",
    "O    OWWO",
    "     OWWO",
    "      OO",
};
// clang-format on

// A colour index as the display shows it: through the Attribute Controller in the
// 16-colour modes (as the frame composer does), straight into the DAC in the
// 256-colour ones.
uint32_t Packed(const Vga& vga, uint8_t index, PixelLayout layout) {
  uint8_t dacIndex = index;
  if (vga.Display() != DisplayKind::Chained320x200 &&
      vga.Display() != DisplayKind::Chained640x400) {
    const uint8_t planeEnable = vga.AttributeRegister(vgareg::kAttrColorPlaneEnable) & 0x0F;
    const uint8_t modeControl = vga.AttributeRegister(vgareg::kAttrModeControl);
    const uint8_t colorSelect = vga.AttributeRegister(vgareg::kAttrColorSelect);
    const uint8_t palette = vga.AttributePalette(uint8_t(index & planeEnable));
    dacIndex = (modeControl & 0x80) ? uint8_t(((colorSelect & 0x0F) << 4) | (palette & 0x0F))
                                    : uint8_t(((colorSelect & 0x0C) << 4) | (palette & 0x3F));
  }
  const DacColor c = vga.Dac(dacIndex);
  return uint32_t(Widen6(c.red)) << layout.red | uint32_t(Widen6(c.green)) << layout.green |
         uint32_t(Widen6(c.blue)) << layout.blue | 0xFFu << layout.alpha;
}

constexpr int kArrowWidth = 11, kArrowHeight = 17;

// Where the tip lands in a frame of the given size.
int TipX(int x, int width) {
  return x * width / 640;
}
int TipY(int y, int height) {
  return y * height / 480;
}

}  // namespace

void DrawPointer(const Vga& vga, int x, int y, ScreenImage& frame, PixelLayout layout) {
  if (frame.width <= 0 || frame.height <= 0) return;
  const uint32_t outline = Packed(vga, 0, layout), inside = Packed(vga, 15, layout);
  const int tipX = TipX(x, frame.width), tipY = TipY(y, frame.height);
  int row = 0;
  for (std::string_view line : kArrow) {
    const int py = tipY + row++;
    if (py < 0 || py >= frame.height) continue;
    for (size_t column = 0; column < line.size(); ++column) {
      const int px = tipX + int(column);
      if (px < 0 || px >= frame.width || line[column] == ' ') continue;
      frame.pixels[size_t(py) * size_t(frame.width) + size_t(px)] =
          line[column] == 'W' ? inside : outline;
    }
  }
}

Rect PointerBounds(int x, int y, int frameWidth, int frameHeight) {
  const int left = std::max(TipX(x, frameWidth), 0), top = std::max(TipY(y, frameHeight), 0);
  const int right = std::min(TipX(x, frameWidth) + kArrowWidth, frameWidth);
  const int bottom = std::min(TipY(y, frameHeight) + kArrowHeight, frameHeight);
  if (left >= right || top >= bottom) return {};
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace pc
