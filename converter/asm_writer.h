#pragma once
// Turns the virtual screen into assembler source: a record under the public name that
// locates four segments of byte rows (I, R, G, B), or, with the colour-map option, only
// the picture's colours under "kkaart". The text is built in the OutputBuffer and written
// with one DOS write per line; every line ends in CR LF except the final "end".
// The other dialects (asm_dialects.h) are written through the same buffer.
#include <array>
#include <cstdint>

#include "converter/asm_syntax.h"
#include "graphics/context.h"
#include "pc/machine.h"

namespace converter {

constexpr uint16_t kOutputBufferParagraphs = 0x1000;  // 64 KiB

// A block of conventional memory and how much of it holds text not yet written.
struct OutputBuffer {
  uint16_t segment = 0;
  uint16_t fill = 0;
};

// What the writer takes from the driver.
struct WriterInput {
  uint8_t colorMapFlag = 0;
  AsmSyntax syntax = AsmSyntax::Masm;
  const char* publicName = "";
  uint16_t width = 0;                  // pixels; only the other dialects write it
  uint16_t height = 0;                 // rows, 1..500
  uint16_t bytesPerRow = 0;            // 1..80
  graphics::PlaneTable planes{};       // I, R, G, B; rows 80 bytes apart
  std::array<uint8_t, 48> colorMap{};  // blue, green, red of colours 0..15, 0..63 each
  uint16_t handle = 0;
};

// Decimal digits without leading zeros ("0" for zero) into `out` (6 bytes), NUL-ended.
char* FormatDecimal(uint16_t value, char* out);
// Exactly three digits, 000..255, into `out` (4 bytes), NUL-ended.
char* FormatByte3(uint8_t value, char* out);

// Copies a NUL-terminated string, without the NUL, to the buffer at its fill count.
void AppendText(pc::Machine& machine, OutputBuffer& buffer, const char* text);
// Writes the buffer's text with one DOS write and empties it. False when DOS reports an
// error or wrote fewer bytes than asked (a full disk).
bool FlushLine(pc::Machine& machine, OutputBuffer& buffer, uint16_t handle);

// Writes the whole source. Stops at the first failed write and reports it.
bool WriteAssembler(pc::Machine& machine, OutputBuffer& buffer, const WriterInput& input);

}  // namespace converter
