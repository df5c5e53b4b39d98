#pragma once
// The PCX picture format as the converter takes it, on the bytes of a file in memory:
// the 128-byte header, the run-length data walked once into plane lines, the palettes.
// It knows nothing of DOS or the display; the reader shows what it decodes.
//
// Taken: four planes of one bit (the converter's own form), one plane of one bit, and
// one plane of eight bits (whether its colours fit four planes is for the caller to
// judge from the highest colour). Pictures wider than 640 or taller than 480 are refused.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pc/core/enum_table.h"
#include "pc/core/result.h"

namespace converter {

// Header offsets; words are little-endian.
namespace pcx {
constexpr uint32_t kManufacturer = 0, kEncoding = 2, kBitsPerPixel = 3, kXmin = 4, kYmin = 6,
                   kXmax = 8, kYmax = 10, kHeaderPalette = 16, kReserved = 64, kPlanes = 65,
                   kBytesPerLine = 66;
constexpr uint32_t kHeaderBytes = 128;
constexpr uint32_t kHeaderPaletteBytes = 48;
constexpr uint32_t kPalette256Bytes = 768;
}  // namespace pcx

constexpr uint16_t kMaxPcxWidth = 640;
constexpr uint16_t kMaxPcxHeight = 480;
// The widest display row a line can reach (the 640 x 400 mode); bytes beyond it are
// never shown, so the decoder keeps no more of a line.
constexpr uint32_t kMaxPcxLineBytes = 640;

// Why a file is not taken, in the order the checks run.
enum class PcxRefusal : uint8_t {
  NotPcx,             // header check failed, shorter than its header, a size of 0
  UnsupportedColors,  // not a kind the converter can place in planes
  TooLarge,           // wider than 640 or taller than 480
  DataEndsEarly,      // the picture data ends before its last row
};
constexpr pc::EnumBounds<PcxRefusal> Bounds(PcxRefusal) {
  return {PcxRefusal::NotPcx, PcxRefusal::DataEndsEarly};
}

enum class PcxKind : uint8_t {
  Monochrome,  // one plane, one bit
  Planar,      // four planes of one bit
  Indexed,     // one plane of eight bits
};

// The header fields the converter uses; width and height in pixels.
struct PcxInfo {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t bytesPerLine = 0;
  uint8_t planes = 0;
  uint8_t bitsPerPixel = 0;
};

struct PcxHeader {
  PcxInfo info;
  PcxKind kind = PcxKind::Planar;
  // Plane lines per picture row: one for a picture of one plane, else four (planes 0-3).
  int LinesPerRow() const { return info.planes == 1 ? 1 : 4; }
};

// The checks on the first kHeaderBytes; `file` may hold more.
pc::Result<PcxHeader, PcxRefusal> CheckPcxHeader(std::span<const uint8_t> file);

// The run-length walk. A byte of C0h or more holds a count in its low six bits and is
// followed by the value; any other byte is one value. A plane line is complete when the
// line position reaches the bytes per line; a run that crosses that end is handed over
// whole and the next line starts at position 0. A row is complete after `linesPerRow`
// plane lines. The walk never reads past the data.
//
// Sink: Store(uint32_t linePosition, uint8_t value, uint8_t count) for every value or run,
// EndLine(bool rowComplete) at the end of every plane line.
struct PcxWalkEnd {
  bool complete = false;  // all rows were found before the data ended
  uint32_t end = 0;       // offset after the last byte taken
};

template <typename Sink>
PcxWalkEnd WalkPcxRuns(std::span<const uint8_t> data, uint32_t start, uint16_t rows,
                       uint16_t bytesPerLine, int linesPerRow, Sink& sink) {
  const uint8_t* bytes = data.data();
  const uint32_t size = uint32_t(data.size());
  uint32_t position = start;
  uint32_t linePosition = 0;
  int lines = 0;
  uint16_t rowsDone = 0;
  while (rowsDone < rows) {
    // The data ends here, or with a run byte that has no value after it.
    if (position + 1 >= size && (position >= size || bytes[position] >= 0xC0)) return {false, size};
    // Selects rather than branches: runs and single values alternate without a pattern.
    const uint8_t byte = bytes[position];
    const bool run = byte >= 0xC0;
    const uint8_t count = run ? byte & 0x3F : 1;
    const uint8_t value = bytes[position + run];
    position += 1 + uint32_t(run);
    sink.Store(linePosition, value, count);
    linePosition += count;
    if (linePosition >= bytesPerLine) {
      linePosition = 0;
      bool rowComplete = ++lines == linesPerRow;
      if (rowComplete) {
        lines = 0;
        ++rowsDone;
      }
      sink.EndLine(rowComplete);
    }
  }
  return {true, position};
}

// A picture decoded once: every plane line as the data stores it from line position 0,
// a run over the line's end included, cut at kMaxPcxLineBytes.
struct PcxPicture {
  PcxHeader header;
  uint32_t dataEnd = 0;      // offset after the last byte of picture data
  uint8_t highestColor = 0;  // eight bits: the highest colour inside the width
  // The lines one after the other: line i is lineBytes[lineEnds[i - 1], lineEnds[i]).
  std::unique_ptr<uint8_t[]> lineBytes;
  std::vector<uint32_t> lineEnds;
  std::array<uint8_t, pcx::kHeaderPaletteBytes> headerPalette{};
  // Eight bits: the 768 bytes after the first 0Ch behind the picture data, if any.
  std::vector<uint8_t> palette256;

  size_t Lines() const { return lineEnds.size(); }
  std::span<const uint8_t> Line(size_t i) const {
    size_t begin = i == 0 ? 0 : lineEnds[i - 1];
    return std::span<const uint8_t>(lineBytes.get() + begin, lineEnds[i] - begin);
  }
  // An eight-bit picture whose pixels all use colours 0-15 fits the four planes.
  bool FitsPlanes() const { return header.kind != PcxKind::Indexed || highestColor < 16; }
  // Bytes per row of each plane as the converter writes them: the header's bytes per
  // line for pictures of one bit, ceil(width / 8) for eight-bit pictures spread over
  // planes.
  uint16_t PlaneBytesPerRow() const {
    if (header.kind == PcxKind::Indexed) return uint16_t((header.info.width + 7) / 8);
    return header.info.bytesPerLine;
  }
};

// The header checks, then the walk over all rows.
pc::Result<PcxPicture, PcxRefusal> DecodePcx(std::span<const uint8_t> file);

}  // namespace converter
