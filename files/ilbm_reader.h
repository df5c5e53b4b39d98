#pragma once
// The ILBM reader shared by both programs: one 16-colour, uncompressed, four-plane
// picture file into four plane buffers, and its colour map into the VGA colours.
// It walks the chunk list, so pictures from other programs load as well as our own.
// Everything it needs is reached through DOS, the video BIOS and conventional memory;
// it uses nothing of the paint program's screens.
#include <cstdint>

#include "graphics/context.h"
#include "pc/core/machine.h"

namespace files {

enum class LoadStatus : uint8_t {
  CannotOpen = 0,
  NoMemory = 1,
  TooBig = 2,
  NotIlbm = 3,
  Compressed = 4,
  NotSixteenColours = 5,
};

// Width in pixels, height in rows, bytes per plane row (width / 8 rounded up).
struct PictureSize {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t bytesPerRow = 0;
  bool operator==(const PictureSize&) const = default;
};

// Where loads go. The paint program's buffers hold 480 rows, the converter's 500.
struct LoadTarget {
  const gfx::PlaneTable* table = nullptr;
  PictureSize* size = nullptr;
  uint16_t stride = 80;
  uint16_t rows = 480;
};

struct LoadResult {
  bool success = false;
  LoadStatus status = LoadStatus::CannotOpen;  // meaningful only on failure
};

// Whether a successful load first sets every buffer byte (stride x rows) to a value,
// so a picture smaller than the buffers lands on a clean background. Done only once
// the file has passed every check, so a refused file leaves the buffers as they were.
struct ClearFirst {
  bool enabled = false;
  uint8_t value = 0xFF;
};

void SetLoadTarget(LoadTarget& target, const gfx::PlaneTable& table, PictureSize& sizeRecord,
                   uint16_t stride, uint16_t rows);

// fileName: a zero-terminated DOS path. On failure nothing the caller can see has changed:
// not the colours, not the plane buffers, not the size record.
LoadResult LoadIlbm(pc::Machine& machine, const LoadTarget& target, const char* fileName,
                    ClearFirst clear = {});

// The file size limit: the whole file goes into one DOS block counted in paragraphs.
constexpr uint32_t kMaxIlbmFileBytes = 1048560;

}  // namespace files
