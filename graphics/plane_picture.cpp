// DrawPicture: one plane at a time through the Map Mask; with the Graphics Controller
// in its default state the bytes land unchanged.
#include "graphics/plane_picture.h"

#include "graphics/primitives.h"
#include "pc/core/costs.h"

namespace graphics {

void DrawPicture(Graphics& g, const PlanePicture& picture) {
  pc::Vga& vga = g.machine.vga;
  const uint8_t* planes[4] = {picture.bPlane, picture.gPlane, picture.rPlane, picture.iPlane};
  const uint16_t start = uint16_t(picture.row * kBytesPerRow + picture.col);
  for (int plane = 0; plane < 4; ++plane) {
    vga.WriteSequencer(pc::vgareg::kMapMask, uint8_t(1u << plane));
    const uint8_t* data = planes[plane];
    for (uint16_t r = 0; r < picture.height; ++r) {
      const uint16_t to = uint16_t(start + r * kBytesPerRow);
      for (uint16_t c = 0; c < picture.width; ++c) vga.Write(uint16_t(to + c), data[c]);
      data += picture.width;
      g.machine.clock.Charge(pc::cost::kMemoryByte * picture.width);
    }
  }
  vga.WriteSequencer(pc::vgareg::kMapMask, 0x0F);
}

}  // namespace graphics
