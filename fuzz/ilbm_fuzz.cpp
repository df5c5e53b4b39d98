// The ILBM format on arbitrary bytes, in memory: ParseIlbm, and ApplyIlbm of what it
// accepts into four plane buffers of 480 or 500 rows. Besides what the sanitizers catch,
// the check of the first bytes that the reader makes before reading the rest must refuse
// exactly what the whole parse refuses for the same reason, an accepted layout must lie
// inside the file, and applying it must put the file's rows where they belong and write
// nothing else.
//
// Reading through DOS is left out: what the reader does there depends on the file's
// length alone, not on its bytes, and the reader's tests cover it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "files/ilbm_format.h"
#include "files/ilbm_reader.h"
#include "pc/machine.h"

namespace {

constexpr uint16_t kRowBytes = 80;
constexpr uint16_t kMaxRows = 500;
constexpr uint32_t kBufferBytes = uint32_t(kRowBytes) * kMaxRows;
constexpr uint8_t kUntouched = 0xA5;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ilbm_fuzz: %s\n", what);
  std::abort();
}

// Four buffers of 500 rows and a guard block behind them, all from DOS memory.
struct Harness {
  Harness() {
    machine.video.SetMode(0x12);
    machine.dos.Resize(machine.dos.PspSegment(), 4500);
    for (int entry = 0; entry < 4; ++entry)
      table.segment[entry] = machine.dos.Allocate(kBufferBytes / 16).segment;
    guard = machine.dos.Allocate(kBufferBytes / 16).segment;
  }
  uint8_t* Buffer(int entry) { return machine.memory.At(table.segment[entry]); }

  pc::Machine machine;
  graphics::PlaneTable table{};
  uint16_t guard = 0;
  files::PictureSize size{};
};

void CheckLayout(const files::IlbmLayout& layout, std::span<const uint8_t> file,
                 files::IlbmLimits limits) {
  const files::IlbmHeaderFields& h = layout.header;
  auto inside = [&](std::span<const uint8_t> part) {
    return part.empty() ||
           (part.data() >= file.data() && part.data() + part.size() <= file.data() + file.size());
  };
  if (h.size.bytesPerRow > limits.rowBytes || h.size.height > limits.rows)
    Fail("an accepted picture does not fit the buffers");
  if (h.size.bytesPerRow != (h.size.width + 7) / 8) Fail("bytes per row do not follow the width");
  if (!inside(layout.colorMap) || !inside(layout.body)) Fail("a layout points outside the file");
  if (layout.colorMap.size() % 3 != 0 || layout.ColorEntries() > 16)
    Fail("the colour map is not whole entries");
  if (layout.body.size() != size_t(h.size.height) * h.planesPerRow * h.fileRowBytes)
    Fail("the body is not exactly the rows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  const std::span<const uint8_t> file(data, size);
  const bool tall = size > 0 && (data[size - 1] & 1);
  const files::IlbmLimits limits{kRowBytes, uint16_t(tall ? kMaxRows : 480)};

  auto header = files::CheckIlbmHeader(
      file.first(std::min<size_t>(size, files::ilbm::kHeaderBytes)), size, limits);
  auto layout = files::ParseIlbm(file, limits);
  if (!header.ok() && (layout.ok() || layout.error() != header.error()))
    Fail("the first bytes and the whole file disagree");
  if (header.ok() && !layout.ok() && layout.error() != files::IlbmRefusal::NotIlbm)
    Fail("the chunk walk refused for a header reason");
  if (!layout.ok()) return 0;
  CheckLayout(layout.value(), file, limits);

  for (int entry = 0; entry < 4; ++entry) std::memset(h.Buffer(entry), kUntouched, kBufferBytes);
  std::memset(h.machine.memory.At(h.guard), kUntouched, kBufferBytes);
  files::LoadTarget target;
  files::SetLoadTarget(target, h.table, kRowBytes, limits.rows);
  files::ApplyIlbm(h.machine, target, h.size, layout.value());

  const files::PictureSize& picture = layout.value().header.size;
  if (!(h.size == picture)) Fail("the size record is not the picture's");
  for (int entry = 0; entry < 4; ++entry) {
    const uint8_t* buffer = h.Buffer(entry);
    for (uint32_t at = 0; at < kBufferBytes; ++at) {
      const uint32_t row = at / kRowBytes, column = at % kRowBytes;
      if (row < picture.height && column < picture.bytesPerRow) {
        if (buffer[at] != layout.value().PlaneRow(row, 3 - entry)[column])
          Fail("a buffer byte is not the file's");
      } else if (buffer[at] != kUntouched) {
        Fail("a byte outside the picture changed");
      }
    }
  }
  const uint8_t* guard = h.machine.memory.At(h.guard);
  if (std::any_of(guard, guard + kBufferBytes, [](uint8_t b) { return b != kUntouched; }))
    Fail("a write ran past the buffers");
  return 0;
}
