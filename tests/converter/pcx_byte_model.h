#pragma once
// The PCX display path as a decoder that stores one byte at a time: the run walk over
// the file's data with every stored byte one processor write to video memory, and the
// map mask written at the end of each plane line. ShowPcxPicture puts decoded lines on
// the display with block writes; it must leave the machine exactly as this model does.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "converter/pcx_format.h"
#include "pc/machine.h"

namespace convtest {

namespace model {

inline void WriteMapMask(pc::Vga& vga, uint8_t mask) {
  vga.Out(pc::vgareg::kSequencerIndex, pc::vgareg::kMapMask);
  vga.Out(pc::vgareg::kSequencerData, mask);
}

inline void SetSixteenColors(pc::Machine& machine, const uint8_t* rgb) {
  for (uint8_t i = 0; i < 16; ++i) {
    uint8_t dac = machine.video.ReadPaletteRegister(i);
    machine.video.SetDacRegister(dac, rgb[3 * i] / 4, rgb[3 * i + 1] / 4, rgb[3 * i + 2] / 4);
  }
}

// Each stored byte at the row's start plus its line position, clipped to the row.
struct ScreenSink {
  pc::Vga& vga;
  uint16_t rowLength;
  bool multiPlane;
  bool writeMask;
  uint16_t rowStart = 0;
  uint8_t mask = 0x01;

  void Store(uint32_t linePosition, uint8_t value, uint8_t count) {
    for (uint32_t p = linePosition; p < linePosition + count && p < rowLength; ++p)
      vga.Write(uint16_t(rowStart + p), value);
  }
  void EndLine(bool rowComplete) {
    if (rowComplete) rowStart = uint16_t(rowStart + rowLength);
    if (!multiPlane) return;
    mask = rowComplete ? 0x01 : uint8_t(mask << 1);
    if (writeMask) WriteMapMask(vga, mask);
  }
};

// An eight-bit row collected in memory, then written plane by plane, byte by byte.
struct SpreadSink {
  pc::Vga& vga;
  uint16_t width;
  std::array<uint8_t, 640> pixels{};
  uint16_t row = 0;

  void Store(uint32_t linePosition, uint8_t value, uint8_t count) {
    for (uint32_t p = linePosition; p < linePosition + count && p < width; ++p) pixels[p] = value;
  }
  void EndLine(bool) {
    const uint16_t bytes = uint16_t((width + 7) / 8);
    for (uint8_t plane = 0; plane < 4; ++plane) {
      WriteMapMask(vga, uint8_t(1 << plane));
      for (uint16_t c = 0; c < bytes; ++c) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          uint32_t x = uint32_t(c) * 8 + bit;
          if (x < width && (pixels[x] >> plane) & 1) byte |= uint8_t(0x80 >> bit);
        }
        vga.Write(uint16_t(row * 80 + c), byte);
      }
    }
    pixels.fill(0);
    ++row;
  }
};

}  // namespace model

// The whole display path for a file DecodePcx took: mode, colours, data, palette.
// False when the 640 x 400 mode was refused.
inline bool ShowPcxByteByByte(pc::Machine& machine, std::span<const uint8_t> file,
                              const converter::PcxPicture& picture) {
  const converter::PcxInfo& info = picture.header.info;
  const bool indexed = info.planes == 1 && info.bitsPerPixel == 8;
  const bool spread = indexed && picture.highestColor < 16;
  uint16_t rowLength = 80;
  if (info.bitsPerPixel < 8 || spread) {
    machine.video.SetMode(0x12);
  } else if (info.width > 320 || info.height > 200) {
    uint16_t answer = machine.video.VesaSetMode(0x100);
    if ((answer & 0xFF) != 0x4F || (answer >> 8) != 0) return false;
    rowLength = 640;
  } else {
    machine.video.SetMode(0x13);
    rowLength = 320;
  }

  const uint8_t* palette256 = nullptr;
  if (indexed) {
    for (size_t p = picture.dataEnd; p < file.size(); ++p) {
      if (file[p] != 0x0C) continue;
      if (file.size() - (p + 1) >= 768) palette256 = file.data() + p + 1;
      break;
    }
  }
  const uint8_t* headerPalette = file.data() + converter::pcx::kHeaderPalette;
  if (spread) {
    model::SetSixteenColors(machine, palette256 ? palette256 : headerPalette);
  } else if (info.planes != 1) {
    model::SetSixteenColors(machine, headerPalette);
  }

  if (spread) {
    model::SpreadSink sink{machine.vga, info.width};
    converter::WalkPcxRuns(file, converter::pcx::kHeaderBytes, info.height, info.bytesPerLine, 1,
                           sink);
  } else {
    model::ScreenSink sink{machine.vga, rowLength, info.planes != 1, info.bitsPerPixel != 8};
    sink.mask = info.planes == 1 ? 0x0F : 0x01;
    if (sink.writeMask) model::WriteMapMask(machine.vga, sink.mask);
    converter::WalkPcxRuns(file, converter::pcx::kHeaderBytes, info.height, info.bytesPerLine,
                           picture.header.LinesPerRow(), sink);
    if (palette256) {
      for (int n = 0; n < 256; ++n) {
        machine.vga.Out(pc::vgareg::kDacWriteIndex, uint8_t(n));
        for (int c = 0; c < 3; ++c)
          machine.vga.Out(pc::vgareg::kDacData, uint8_t(palette256[3 * n + c] / 4));
      }
    }
  }
  if (machine.video.CurrentMode() == 0x12) model::WriteMapMask(machine.vga, 0x0F);
  return true;
}

}  // namespace convtest
