#pragma once
// The sixteen colours the screen shows now, through the attribute palette registers and
// the DAC, as the two programs store them.
#include <cstdint>

#include "graphics/context.h"

namespace graphics {

constexpr int kColorMapBytes = 48;

// Sixteen triples red, green, blue, each the DAC intensity times 4 (0..252): the colour
// map of a picture file. destination holds 48 bytes.
void ReadPalette(Graphics& g, uint8_t* destination);

// Sixteen triples blue, green, red, each the 6-bit DAC intensity: the converter's colour
// map table. destination holds 48 bytes.
void ReadColorMap(Graphics& g, uint8_t* destination);

}  // namespace graphics
