#pragma once
// Built-in four-plane pictures and DrawPicture, which copies each plane straight into
// the matching VGA plane.
#include <cstdint>

#include "graphics/context.h"

namespace graphics {

// Placement in screen bytes and rows, size in bytes and rows, then the plane data in
// the order B, G, R, I: for each plane `height` rows of `width` bytes, no gaps, the
// leftmost pixel in the most significant bit.
struct PlanePicture {
  uint16_t col = 0;
  uint16_t row = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  const uint8_t* bPlane = nullptr;
  const uint8_t* gPlane = nullptr;
  const uint8_t* rPlane = nullptr;
  const uint8_t* iPlane = nullptr;
};

// Draws the picture at its own place; its rectangle takes exactly its colours.
void DrawPicture(Graphics& g, const PlanePicture& picture);

}  // namespace graphics
