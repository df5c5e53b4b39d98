#pragma once
// The ILBM reader shared by both programs: one 16-colour, uncompressed, four-plane
// picture file into four plane buffers, and its colour map into the VGA colours.
// Reading goes through DOS into one memory block, the format is ilbm_format's, and only
// a file that passed every check changes what the caller sees.
#include <cstdint>

#include "files/ilbm_format.h"
#include "graphics/context.h"
#include "pc/core/enum_table.h"
#include "pc/core/result.h"
#include "pc/machine.h"

namespace files {

enum class LoadStatus : uint8_t {
  CannotOpen = 0,
  NoMemory = 1,
  TooBig = 2,
  NotIlbm = 3,
  Compressed = 4,
  NotSixteenColours = 5,
};
constexpr pc::EnumBounds<LoadStatus> Bounds(LoadStatus) {
  return {LoadStatus::CannotOpen, LoadStatus::NotSixteenColours};
}

// Where loads go: the plane table (a copy: the blocks stay where they were taken), the
// bytes per buffer row and the rows a buffer holds, 480 in the paint program and 500 in
// the converter. Values only, so it can outlive nothing it refers to.
struct LoadTarget {
  graphics::PlaneTable table{};
  uint16_t stride = 80;
  uint16_t rows = 480;
};

using LoadResult = pc::Result<void, LoadStatus>;

// Whether a successful load first sets every buffer byte (stride x rows) to a value,
// so a picture smaller than the buffers lands on a clean background. Done only once
// the file has passed every check, so a refused file leaves the buffers as they were.
struct ClearFirst {
  bool enabled = false;
  uint8_t value = 0xFF;
};

void SetLoadTarget(LoadTarget& target, const graphics::PlaneTable& table, uint16_t stride,
                   uint16_t rows);

// fileName: a zero-terminated DOS path. The picture's size goes into the caller's
// `sizeRecord`. The file's first bytes are read and checked before the rest, so a file of
// another kind costs one short read. On failure nothing the caller can see has changed:
// not the colours, not the plane buffers, not the size record.
LoadResult LoadIlbm(pc::Machine& machine, const LoadTarget& target, PictureSize& sizeRecord,
                    const char* fileName, ClearFirst clear = {});

// Puts a checked picture where the target says, its size into the size record, the 16
// colours (the ones the colour map lacks as mode 12h starts them) and the rows; with
// `clear`, the buffers are set first.
void ApplyIlbm(pc::Machine& machine, const LoadTarget& target, PictureSize& sizeRecord,
               const IlbmLayout& layout, ClearFirst clear = {});

// The file size limit: the whole file goes into one DOS block counted in paragraphs.
constexpr uint32_t kMaxIlbmFileBytes = 1048560;

}  // namespace files
