#pragma once
// The converter's second picture reader. ReadPcxFile takes the whole file into one DOS
// block and checks that it is a picture the converter can turn into four planes;
// ShowPcx sets a display mode that suits it, sets its colours, decodes it onto the
// display at the top-left corner and releases the block.
//
// Converted kinds: four planes of one bit (the converter's own form), one plane of one
// bit (white on black), and one plane of eight bits whose pixels all use colours 0-15
// (what most programs write for a 16-colour picture), which is decoded row by row in
// memory and spread over the four planes of mode 12h. An eight-bit picture with more
// colours is shown in a 256-colour mode, but FitsPlanes says it cannot be converted;
// every other kind is refused before anything is shown.
#include <cstdint>

#include "pc/core/machine.h"

namespace conv {

enum class PcxStatus : uint8_t {
  Ok = 0,
  CannotOpen = 1,
  NoMemory = 2,
  ReadError = 3,           // a read failed, or the picture data ends before its last row
  NotPcx = 4,              // header check failed, or shorter than its 128-byte header
  UnsupportedColours = 5,  // not 16 colours in a form the converter can place in planes
  TooLarge = 6,            // wider than 640 or taller than 480
};

enum class PcxKind : uint8_t {
  Monochrome,  // one plane, one bit
  Planar,      // several planes of one bit
  Indexed,     // one plane of eight bits
  Other,
};

// The header fields the reader uses; width and height in pixels.
struct PcxInfo {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t bytesPerLine = 0;
  uint8_t planes = 0;
  uint8_t bitsPerPixel = 0;
};

enum class ShowPcxFailure : uint8_t { VesaUnsupported, VesaRefused };

struct ShowPcxResult {
  bool ok = true;
  ShowPcxFailure failure = ShowPcxFailure::VesaUnsupported;  // read only when !ok
};

// The reader's state for one run: the file block between ReadPcxFile and ShowPcx.
struct PcxReader {
  uint16_t bufferSegment = 0;  // 0: no block held
  uint32_t fileSize = 0;       // bytes read into the block
  uint32_t dataEnd = 0;        // offset after the last byte the picture data takes
  PcxInfo info{};
  PcxKind kind = PcxKind::Other;
  bool sixteenColours = false;  // an Indexed picture whose pixels all use colours 0-15
};

constexpr uint32_t kPcxHeaderSize = 128;
constexpr uint16_t kMaxPcxWidth = 640;
constexpr uint16_t kMaxPcxHeight = 480;

// Reads and checks `name` (a NUL-terminated DOS path). On failure nothing is held.
PcxStatus ReadPcxFile(pc::Machine& machine, PcxReader& reader, const char* name);

// Shows the picture that ReadPcxFile accepted. On success the block is released.
ShowPcxResult ShowPcx(pc::Machine& machine, PcxReader& reader);

// False for an eight-bit picture that uses colours above 15: the four planes cannot
// hold it.
bool FitsPlanes(const PcxReader& reader);

// Bytes per row of each plane as the converter writes them: the header's bytes per line
// for pictures of one bit, ceil(width / 8) for eight-bit pictures spread over planes.
uint16_t PlaneBytesPerRow(const PcxReader& reader);

}  // namespace conv
