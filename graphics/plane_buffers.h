#pragma once
// The picture in conventional memory as four 80 x 480 plane blocks (PlaneBuffers),
// located by a PlaneTable, and the transfers of byte-aligned rectangles between them
// and the screen. Shared by the paint program and the converter.
#include <cstdint>

#include "graphics/context.h"

namespace graphics {

// Registers the table and both strides for every later transfer and clear.
void SetPlaneTable(Graphics& g, const PlaneTable& table, uint16_t screenStride,
                   uint16_t bufferStride);

// Screen rectangle at byte column x, row y, (widthMinus1 + 1) bytes by
// (heightMinus1 + 1) rows, to or from the blocks starting at byte column originCol,
// row originRow.
void SaveBlock(Graphics& g, uint16_t x, uint16_t y, uint16_t widthMinus1, uint16_t heightMinus1,
               uint16_t originCol, uint16_t originRow);
void RestoreBlock(Graphics& g, uint16_t x, uint16_t y, uint16_t widthMinus1, uint16_t heightMinus1,
                  uint16_t originCol, uint16_t originRow);

// Sets the first count bytes of each of the four blocks to value.
void ClearPlaneBuffers(Graphics& g, uint8_t value, uint16_t count);

// The block of plane p (entry 3 - p of the table), in the machine's memory.
uint8_t* PlaneBlock(Graphics& g, int plane);

}  // namespace graphics
