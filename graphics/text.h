#pragma once
// Text on the graphics screen, placed on the 80 x 30 grid of 8 x 16 cells through the
// video BIOS cursor of page 0.
#include <cstdint>

#include "graphics/context.h"
#include "pc/bios/video_bios.h"
#include "pc/core/ascii.h"

namespace graphics {

constexpr uint8_t kNewLineAtStart = 0xFF;              // next row, the column the string began at
constexpr uint8_t kNewLineAtZero = pc::ascii::kEnter;  // next row, column 0
constexpr uint8_t kTextAttribute = 0x87;               // colour 7, XORed onto the screen

pc::CursorPosition GetCursor(Graphics& g);
void SetCursor(Graphics& g, uint8_t row, uint8_t column);

// Through the DOS console output: drawn at the cursor, which moves one column on.
void PutChar(Graphics& g, uint8_t ch);

// The file-name field's input mark: "_" or a space at the cursor, cursor left in place.
void ShowInputMark(Graphics& g);
void EraseInputMark(Graphics& g);

// Draws a zero-terminated code page 437 string from the cursor, each character XORed
// on in colour 7. FFh and 0Dh start a new row (at the start column, at column 0).
void DrawText(Graphics& g, const uint8_t* text);
void DrawText(Graphics& g, const char* text);

}  // namespace graphics
