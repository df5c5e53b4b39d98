#pragma once
// The converter's second picture reader. ReadPcxFile takes the whole file into one DOS
// block, its header first so that a file of another kind costs one short read, and
// decodes it once (pcx_format); ShowPcx sets a display mode that suits it, sets its
// colours, puts the decoded lines onto the display at the top-left corner with block
// writes and releases the block.
//
// Converted kinds: four planes of one bit (the converter's own form), one plane of one
// bit (white on black), and one plane of eight bits whose pixels all use colours 0-15
// (what most programs write for a 16-colour picture), which is spread over the four
// planes of mode 12h. An eight-bit picture with more colours is shown in a 256-colour
// mode, but FitsPlanes says it cannot be converted; every other kind is refused before
// anything is shown.
#include <cstdint>

#include "converter/pcx_format.h"
#include "pc/core/enum_table.h"
#include "pc/core/result.h"
#include "pc/machine.h"

namespace converter {

enum class PcxStatus : uint8_t {
  CannotOpen = 1,
  NoMemory = 2,
  ReadError = 3,          // a read failed, or the picture data ends before its last row
  NotPcx = 4,             // header check failed, or shorter than its 128-byte header
  UnsupportedColors = 5,  // not 16 colours in a form the converter can place in planes
  TooLarge = 6,           // wider than 640 or taller than 480
};
constexpr pc::EnumBounds<PcxStatus> Bounds(PcxStatus) {
  return {PcxStatus::CannotOpen, PcxStatus::TooLarge};
}
using PcxResult = pc::Result<void, PcxStatus>;

enum class ShowPcxFailure : uint8_t { VesaUnsupported = 1, VesaRefused = 2 };
using ShowPcxResult = pc::Result<void, ShowPcxFailure>;

// The reader's state for one run: the file block between ReadPcxFile and ShowPcx.
struct PcxReader {
  uint16_t bufferSegment = 0;  // 0: no block held
  uint32_t fileSize = 0;       // bytes read into the block
  PcxPicture picture;
};

// Reads, checks and decodes `name` (a NUL-terminated DOS path). On failure nothing is
// held.
PcxResult ReadPcxFile(pc::Machine& machine, PcxReader& reader, const char* name);

// Shows the picture that ReadPcxFile accepted. On success the block is released.
ShowPcxResult ShowPcx(pc::Machine& machine, PcxReader& reader);

// Shows a decoded picture: the mode, the colours, the lines.
ShowPcxResult ShowPcxPicture(pc::Machine& machine, const PcxPicture& picture);

// False for an eight-bit picture that uses colours above 15: the four planes cannot
// hold it.
bool FitsPlanes(const PcxReader& reader);

// Bytes per row of each plane as the converter writes them: the header's bytes per line
// for pictures of one bit, ceil(width / 8) for eight-bit pictures spread over planes.
uint16_t PlaneBytesPerRow(const PcxReader& reader);

}  // namespace converter
