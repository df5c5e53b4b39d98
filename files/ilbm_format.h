#pragma once
// The ILBM picture format as both programs take it, on the bytes of a file in memory:
// the FORM, the BMHD fields, the first CMAP and the first BODY wherever they stand.
// It knows nothing of DOS, memory blocks or the screen; the reader applies what it finds.
//
// Taken: uncompressed pictures of four planes, plane rows padded to an even length, a
// mask plane (masking 1) skipped. Nothing is read past the end of the file, the form or
// a chunk: a cut file is refused.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/core/enum_table.h"
#include "pc/core/result.h"

namespace files {

// Offsets from the start of the file; numbers are big-endian.
namespace ilbm {
constexpr uint32_t kFormTag = 0, kFormLength = 4, kFormType = 8, kBmhdTag = 12, kBmhdLength = 16,
                   kWidth = 20, kHeight = 22, kPlanes = 28, kMasking = 29, kCompression = 30;
constexpr uint32_t kBmhdBytes = 20;  // the fields the reader knows, from kWidth on
// The bytes every check before the chunk walk reads: a reader looks at these first.
constexpr uint32_t kHeaderBytes = kWidth + kBmhdBytes;
}  // namespace ilbm

// Why a file is not taken. The checks run in this order of precedence: the tags and
// lengths, then compression (so a compressed file is that, whatever its planes), then
// the plane count, then the size, then the chunks.
enum class IlbmRefusal : uint8_t {
  NotIlbm,            // tags, lengths, a missing or short BODY, a cut file
  Compressed,         // compression byte not 0
  NotSixteenColours,  // plane count not 4
  TooBig,             // wider or taller than the destination holds
};
constexpr pc::EnumBounds<IlbmRefusal> Bounds(IlbmRefusal) {
  return {IlbmRefusal::NotIlbm, IlbmRefusal::TooBig};
}

// Width in pixels, height in rows, bytes per plane row (width / 8 rounded up).
struct PictureSize {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t bytesPerRow = 0;
  bool operator==(const PictureSize&) const = default;
};

// What the destination holds: bytes per buffer row and rows per buffer.
struct IlbmLimits {
  uint16_t rowBytes = 80;
  uint16_t rows = 480;
};

// The BMHD as the checks found it.
struct IlbmHeaderFields {
  PictureSize size;
  uint16_t fileRowBytes = 0;  // plane rows in BODY are padded to an even length
  uint8_t planesPerRow = 4;   // five with a mask plane
  uint64_t formEnd = 0;       // offset after the form
  uint64_t firstChunk = 0;    // offset of the chunk after BMHD
};

// A file that passed every check. The spans point into the bytes given to ParseIlbm.
struct IlbmLayout {
  IlbmHeaderFields header;
  std::span<const uint8_t> colorMap;  // whole entries of red, green, blue; at most 16
  std::span<const uint8_t> body;      // exactly the rows the BMHD calls for

  size_t ColorEntries() const { return colorMap.size() / 3; }
  // Plane `plane` (0-3) of picture row `row`: size.bytesPerRow bytes.
  std::span<const uint8_t> PlaneRow(uint32_t row, int plane) const {
    size_t at = (size_t(row) * header.planesPerRow + size_t(plane)) * header.fileRowBytes;
    return body.subspan(at, header.size.bytesPerRow);
  }
};

// The checks that need only the start of the file: `start` holds its first
// min(kHeaderBytes, fileBytes) bytes, `fileBytes` is its whole length.
pc::Result<IlbmHeaderFields, IlbmRefusal> CheckIlbmHeader(std::span<const uint8_t> start,
                                                          uint64_t fileBytes, IlbmLimits limits);

// The whole file: the header checks, then the chunk walk for CMAP and BODY.
pc::Result<IlbmLayout, IlbmRefusal> ParseIlbm(std::span<const uint8_t> file, IlbmLimits limits);

}  // namespace files
