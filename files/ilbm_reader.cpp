#include "files/ilbm_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace files {

namespace {

constexpr uint16_t kPieceBytes = 32768;  // two reads per 64 KiB of file
constexpr uint8_t kSeekFromStart = 0, kSeekFromEnd = 2;
constexpr uint8_t kReadOnlyAccess = 0;
constexpr uint8_t kMaskingHasMaskPlane = 1;
constexpr int kColours = 16;

// The colours mode 12h starts with (6-bit DAC values), for the entries a file's colour
// map does not give.
constexpr std::array<std::array<uint8_t, 3>, kColours> kDefaultColours = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

uint16_t Be16(const uint8_t* p) {
  return uint16_t((p[0] << 8) | p[1]);
}
uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
bool TagIs(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

// What the checks found in the file; nothing is applied until all of them have passed.
struct Layout {
  PictureSize size;
  uint16_t fileRowBytes = 0;  // plane rows in BODY are padded to an even length
  int planesPerRow = 4;       // a mask plane follows the four when masking is 1
  const uint8_t* colourMap = nullptr;
  int colourEntries = 0;
  const uint8_t* body = nullptr;
};

struct Check {
  bool ok = false;
  LoadStatus status = LoadStatus::NotIlbm;
};

Check Refuse(LoadStatus status) {
  return {false, status};
}

Check Examine(const uint8_t* d, uint32_t length, const LoadTarget& target, Layout& layout) {
  if (length < 12 || !TagIs(d, "FORM") || !TagIs(d + 8, "ILBM")) return Refuse(LoadStatus::NotIlbm);
  // The form's own length bounds the walk; a form longer than the file is a cut file.
  uint64_t formEnd = 8 + uint64_t(Be32(d + 4));
  if (formEnd > length) return Refuse(LoadStatus::NotIlbm);
  if (formEnd < 20 || !TagIs(d + 12, "BMHD")) return Refuse(LoadStatus::NotIlbm);
  uint32_t bmhdLength = Be32(d + 16);
  if (bmhdLength < 20 || bmhdLength > formEnd - 20) return Refuse(LoadStatus::NotIlbm);

  const uint8_t* bmhd = d + 20;
  if (bmhd[10] != 0) return Refuse(LoadStatus::Compressed);
  if (bmhd[8] != 4) return Refuse(LoadStatus::NotSixteenColours);
  uint16_t width = Be16(bmhd);
  uint16_t height = Be16(bmhd + 2);
  uint16_t bytesPerRow = uint16_t((uint32_t(width) + 7) / 8);
  if (bytesPerRow > target.stride || height > target.rows) return Refuse(LoadStatus::TooBig);
  layout.size = {width, height, bytesPerRow};
  layout.fileRowBytes = uint16_t(((uint32_t(width) + 15) / 16) * 2);
  layout.planesPerRow = bmhd[9] == kMaskingHasMaskPlane ? 5 : 4;

  uint64_t bodyLength = 0;
  uint64_t position = 20 + uint64_t(bmhdLength) + (bmhdLength & 1);
  while (position + 8 <= formEnd) {
    const uint8_t* chunk = d + position;
    uint64_t dataStart = position + 8;
    uint32_t chunkLength = Be32(chunk + 4);
    if (chunkLength > formEnd - dataStart) return Refuse(LoadStatus::NotIlbm);
    if (TagIs(chunk, "CMAP") && layout.colourMap == nullptr) {
      layout.colourMap = d + dataStart;
      layout.colourEntries = int(std::min<uint32_t>(kColours, chunkLength / 3));
    } else if (TagIs(chunk, "BODY") && layout.body == nullptr) {
      layout.body = d + dataStart;
      bodyLength = chunkLength;
    }
    position = dataStart + chunkLength + (chunkLength & 1);
  }

  uint64_t needed = uint64_t(height) * layout.planesPerRow * layout.fileRowBytes;
  if (needed > 0 && (layout.body == nullptr || bodyLength < needed)) {
    return Refuse(LoadStatus::NotIlbm);
  }
  return {true, LoadStatus::NotIlbm};
}

void SetColours(pc::Machine& machine, const Layout& layout) {
  for (int i = 0; i < kColours; ++i) {
    uint8_t red, green, blue;
    if (i < layout.colourEntries) {
      const uint8_t* entry = layout.colourMap + 3 * i;
      red = entry[0] >> 2;
      green = entry[1] >> 2;
      blue = entry[2] >> 2;
    } else {
      red = kDefaultColours[i][0];
      green = kDefaultColours[i][1];
      blue = kDefaultColours[i][2];
    }
    uint8_t dac = machine.video.ReadPaletteRegister(uint8_t(i));
    machine.video.SetDacRegister(dac, red, green, blue);
  }
}

uint8_t* PlaneRow(pc::Machine& machine, const LoadTarget& target, int plane, uint32_t row) {
  int entry = 3 - plane;
  return machine.memory.At(target.table->segment[entry],
                           uint32_t(target.table->offset[entry]) + row * target.stride);
}

void CopyRows(pc::Machine& machine, const LoadTarget& target, const Layout& layout) {
  // A picture of width 0 may come without any BODY: there is nothing to copy.
  if (layout.size.bytesPerRow == 0) return;
  const uint8_t* source = layout.body;
  for (uint32_t row = 0; row < layout.size.height; ++row) {
    for (int plane = 0; plane < layout.planesPerRow; ++plane) {
      if (plane < 4) {
        std::memcpy(PlaneRow(machine, target, plane, row), source, layout.size.bytesPerRow);
      }
      source += layout.fileRowBytes;
    }
  }
}

void ClearBuffers(pc::Machine& machine, const LoadTarget& target, uint8_t value) {
  for (int plane = 0; plane < 4; ++plane) {
    std::memset(PlaneRow(machine, target, plane, 0), value, size_t(target.stride) * target.rows);
  }
}

}  // namespace

void SetLoadTarget(LoadTarget& target, const gfx::PlaneTable& table, PictureSize& sizeRecord,
                   uint16_t stride, uint16_t rows) {
  target.table = &table;
  target.size = &sizeRecord;
  target.stride = stride;
  target.rows = rows;
}

LoadResult LoadIlbm(pc::Machine& machine, const LoadTarget& target, const char* fileName,
                    ClearFirst clear) {
  pc::Dos& dos = machine.dos;
  auto opened = dos.Open(fileName, kReadOnlyAccess);
  if (!opened.ok()) return {false, LoadStatus::CannotOpen};
  uint16_t handle = opened.value;
  auto fail = [&](LoadStatus status) {
    dos.Close(handle);
    return LoadResult{false, status};
  };

  auto end = dos.Seek(handle, kSeekFromEnd, 0);
  if (!end.ok() || !dos.Seek(handle, kSeekFromStart, 0).ok()) {
    return fail(LoadStatus::CannotOpen);
  }
  uint32_t fileSize = end.value;
  if (fileSize >= kMaxIlbmFileBytes) return fail(LoadStatus::TooBig);

  uint16_t paragraphs = uint16_t(fileSize / 16 + 1);
  auto block = dos.Allocate(paragraphs);
  if (!block.ok()) return fail(LoadStatus::NoMemory);
  auto failFreeing = [&](LoadStatus status) {
    dos.Free(block.segment);
    return fail(status);
  };

  // Read until DOS reports the end, but never past the block: a file that grew since
  // the seek cannot overrun it.
  uint32_t room = uint32_t(paragraphs) * 16;
  uint32_t length = 0;
  while (length < room) {
    uint16_t piece = uint16_t(std::min<uint32_t>(kPieceBytes, room - length));
    auto got = dos.Read(handle, machine.memory.At(block.segment, length), piece);
    if (!got.ok()) return failFreeing(LoadStatus::CannotOpen);
    if (got.value == 0) break;
    length += got.value;
  }

  Layout layout;
  Check check = Examine(machine.memory.At(block.segment), length, target, layout);
  if (!check.ok) return failFreeing(check.status);

  if (clear.enabled) ClearBuffers(machine, target, clear.value);
  *target.size = layout.size;
  SetColours(machine, layout);
  CopyRows(machine, target, layout);

  dos.Close(handle);
  dos.Free(block.segment);
  return {true, LoadStatus::CannotOpen};
}

}  // namespace files
