#pragma once
// Everything one run of the converter keeps: the command words, the colour-map choice
// and table, the virtual screen (four plane buffers and their table), the picture size,
// the readers' state, the output buffer and file, and the text windows.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "converter/asm_syntax.h"
#include "converter/asm_writer.h"
#include "converter/command_line.h"
#include "converter/console_windows.h"
#include "converter/pcx_reader.h"
#include "converter/png_reader.h"
#include "files/ilbm_reader.h"
#include "graphics/context.h"
#include "pc/machine.h"

namespace converter {

// Each plane buffer holds 500 rows of 80 bytes; the first 480 are the screen.
constexpr uint16_t kPlaneBufferParagraphs = 2500;
constexpr uint16_t kPlaneBufferRows = 500;
constexpr uint16_t kRowBytes = 80;
constexpr uint16_t kScreenPlaneBytes = 38400;

struct ConverterState {
  explicit ConverterState(pc::Machine& m) : machine(m), graphics(m), windows(m) {}
  pc::Machine& machine;
  graphics::Graphics graphics;  // the block-transfer settings
  ConsoleWindows windows;

  TailScanner scanner{};
  CommandWords words{};
  uint8_t colorMapFlag = 0;
  AsmSyntax syntax = AsmSyntax::Masm;  // chosen by the host's --syntax
  std::array<uint8_t, 48> colorMap{};  // blue, green, red of colours 0..15, 0..63

  graphics::PlaneTable planeTable{};  // I, R, G, B
  files::PictureSize pictureSize{};
  files::LoadTarget loadTarget{};
  PcxReader pcx{};
  PngReader png{};
  std::string pngMessage;  // the failure window's text for a refused PNG

  OutputBuffer output{};
  uint16_t outputHandle = 0;

  // Set by a host that lets the program write a temporary file: called once the output
  // is written and closed, it puts the file in place and returns nullptr, or returns the
  // reason (Dutch line, CR, English line) why it could not.
  std::function<const char*()> placeOutput;
};

}  // namespace converter
