// ReadPixel and the fill limits.
#include "graphics/primitives.h"

namespace graphics {

uint8_t ReadPixel(Graphics& g, int16_t x, int16_t y) {
  pc::Vga& vga = g.machine.vga;
  const PixelLocation at = PixelAddress(x, y);
  uint8_t color = 0;
  // Planes 3 down to 0, so Read Map Select ends at its default, plane 0.
  for (int plane = 3; plane >= 0; --plane) {
    vga.WriteGraphics(pc::vgareg::kReadMapSelect, uint8_t(plane));
    uint8_t byte = vga.Read(at.offset);
    color = uint8_t((color << 1) | ((byte >> at.bit) & 1));
  }
  return color;
}

void SetFillLimits(Graphics& g, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  g.fillLimits = FillLimits{left, top, right, bottom};
}

}  // namespace graphics
