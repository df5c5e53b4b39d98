#pragma once
// The source dialects for today's toolchains: NASM, GNU as and C. Every symbol is named
// after the public name N, so pictures with different names go into one program:
//
//   N_width, N_height, N_bytes_per_row   16-bit words (pixels, rows, bytes per plane row)
//   N_plane0 .. N_plane3                 each plane's rows one after another; plane 0
//                                        holds bit 0 of each pixel's colour (blue),
//                                        plane 3 the intensity bit
//
// or, with the colour-map option, only N_palette: 16 x (red, green, blue), 0-63 each, in
// the order the VGA DAC takes them. Bytes are hexadecimal with a leading digit (0x00 to
// 0xFF) and words decimal, so no default radix matters. A comment at the top says what
// each symbol holds. Lines end in CR LF, the last one too.
//
// - nasm: one source for `-f obj` (16-bit DOS: the words in _DATA of DGROUP, each plane
//   in a segment of its own, so none passes 64 KB) and for `-f elf32` and `-f coff`
//   (everything in .data); the symbols are global.
// - gas: `as --32`; .data, .globl, .word and .byte.
// - c: a header with an include guard and static const arrays, C89.
#include "converter/asm_writer.h"
#include "pc/machine.h"

namespace converter {

// Writes `input` in input.syntax, which is not Masm. Stops at the first failed write and
// reports it.
bool WriteDialect(pc::Machine& machine, OutputBuffer& buffer, const WriterInput& input);

}  // namespace converter
