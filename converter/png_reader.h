#pragma once
// The converter's third picture reader: the whole file into one DOS block, decoded once
// (png_format) into the eight-bit picture it equals, and the block released. The PCX
// display path shows it (ShowPcxPicture), so a palette PNG converts like a PCX file of
// the same picture, colour map included.
#include <cstdint>

#include "converter/pcx_format.h"
#include "converter/png_format.h"
#include "pc/core/enum_table.h"
#include "pc/core/result.h"
#include "pc/machine.h"

namespace converter {

enum class PngStatus : uint8_t {
  CannotOpen = 1,
  NoMemory = 2,
  ReadError = 3,
  Refused = 4,  // see PngReader::refusal; NotPng means another format may take it
};
constexpr pc::EnumBounds<PngStatus> Bounds(PngStatus) {
  return {PngStatus::CannotOpen, PngStatus::Refused};
}
using PngResult = pc::Result<void, PngStatus>;

struct PngReader {
  PcxPicture picture;  // on success
  PngRefusal refusal;  // after PngStatus::Refused
};

// Reads and decodes `name` (a NUL-terminated DOS path). No DOS memory stays held.
PngResult ReadPngFile(pc::Machine& machine, PngReader& reader, const char* name);

}  // namespace converter
