#pragma once
// The register protocol that the primitives share: Set/Reset carries the colour to all
// four planes, the function select combines it with the latches, and each byte is a
// read (to load the latches) followed by a write under the Bit Mask of the bits drawn.
#include <cstdint>

#include "pc/vga/vga.h"

namespace graphics {

class MaskedWriter {
 public:
  MaskedWriter(pc::Vga& vga, uint8_t color, uint8_t rasterOp) : vga_(vga) {
    vga_.WriteGraphics(pc::vgareg::kSetReset, color);
    vga_.WriteGraphics(pc::vgareg::kEnableSetReset, 0x0F);
    vga_.WriteGraphics(pc::vgareg::kDataRotate, rasterOp);
  }
  // Back to the state mode 12h starts with.
  ~MaskedWriter() {
    vga_.WriteGraphics(pc::vgareg::kSetReset, 0);
    vga_.WriteGraphics(pc::vgareg::kEnableSetReset, 0);
    vga_.WriteGraphics(pc::vgareg::kDataRotate, 0);
    vga_.WriteGraphics(pc::vgareg::kBitMask, 0xFF);
  }
  MaskedWriter(const MaskedWriter&) = delete;
  MaskedWriter& operator=(const MaskedWriter&) = delete;

  // The processor's value does not matter: Enable Set/Reset covers every plane. The
  // Bit Mask is only reloaded when it changes.
  void Write(uint16_t offset, uint8_t mask) {
    if (mask != bitMask_) {
      vga_.WriteGraphics(pc::vgareg::kBitMask, mask);
      bitMask_ = mask;
    }
    vga_.Read(offset);
    vga_.Write(offset, mask);
  }

 private:
  pc::Vga& vga_;
  uint8_t bitMask_ = 0xFF;  // the default that every routine starts from
};

// Horizontal run of pixels left..right (left < right) on row y, eight pixels per write.
void DrawSpan(MaskedWriter& out, int16_t left, int16_t right, int16_t y);

}  // namespace graphics
