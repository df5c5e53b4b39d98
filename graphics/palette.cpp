// Palette access through the video BIOS: attribute palette register i names the DAC
// register that holds colour i.
#include "graphics/palette.h"

namespace graphics {

namespace {

pc::DacColor ShownColor(Graphics& g, uint8_t index) {
  pc::VideoBios& bios = g.machine.video;
  return bios.ReadDacRegister(bios.ReadPaletteRegister(index));
}

}  // namespace

void ReadPalette(Graphics& g, uint8_t* destination) {
  for (uint8_t i = 0; i < 16; ++i) {
    const pc::DacColor c = ShownColor(g, i);
    destination[3 * i] = uint8_t(c.red * 4);
    destination[3 * i + 1] = uint8_t(c.green * 4);
    destination[3 * i + 2] = uint8_t(c.blue * 4);
  }
}

void ReadColorMap(Graphics& g, uint8_t* destination) {
  for (uint8_t i = 0; i < 16; ++i) {
    const pc::DacColor c = ShownColor(g, i);
    destination[3 * i] = c.blue;
    destination[3 * i + 1] = c.green;
    destination[3 * i + 2] = c.red;
  }
}

}  // namespace graphics
