/*
 * Loads an uncompressed 16-colour ILBM picture into four plane buffers and its colour map into the
 * VGA colours. LoadIlbm opens the file, measures it by seeking to the end and back, and takes one
 * DOS block sized to it. It reads the header bytes through a Filler and checks them, then reads
 * the rest and parses it. Only then does ApplyIlbm clear the buffers, record the size, set the
 * colours and copy the rows. OpenFile and HeldBlock close the file and free the block on every
 * return, and the block is freed first because it is declared later.
 */
#include "files/ilbm_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace files {

namespace {

constexpr uint16_t kPieceBytes = 32768;  // two reads per 64 KiB of file
constexpr int kColors = 16;

// Turns a refusal from the format checks into the status LoadIlbm returns; both checks in LoadIlbm
// index it with their error.
constexpr pc::EnumTable<IlbmRefusal, LoadStatus> kRefusalStatus{
    {IlbmRefusal::NotIlbm, LoadStatus::NotIlbm},
    {IlbmRefusal::Compressed, LoadStatus::Compressed},
    {IlbmRefusal::NotSixteenColours, LoadStatus::NotSixteenColours},
    {IlbmRefusal::TooBig, LoadStatus::TooBig},
};

pc::Failure<LoadStatus> Refuse(LoadStatus status) {
  return {status};
}

// An open file and a memory block, given back on every way out of a load.
class OpenFile {
 public:
  OpenFile(pc::Dos& dos, uint16_t handle) : dos_(dos), handle_(handle) {}
  ~OpenFile() { dos_.Close(handle_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  uint16_t handle() const { return handle_; }

 private:
  pc::Dos& dos_;
  uint16_t handle_;
};

class HeldBlock {
 public:
  HeldBlock(pc::Dos& dos, uint16_t segment) : dos_(dos), segment_(segment) {}
  ~HeldBlock() { dos_.Free(segment_); }
  HeldBlock(const HeldBlock&) = delete;
  HeldBlock& operator=(const HeldBlock&) = delete;
  uint16_t segment() const { return segment_; }

 private:
  pc::Dos& dos_;
  uint16_t segment_;
};

// Reads on from `length` until it reaches `limit` or DOS reports the end of the file.
struct Filler {
  pc::Machine& machine;
  uint16_t handle;
  uint16_t segment;
  uint32_t length = 0;
  bool atEnd = false;

  // Each call resumes at `length` and reads at most kPieceBytes at a time; from 0 to a limit of
  // 70000 that is 32768, 32768, then 4464 bytes. A zero-byte read sets atEnd, which also stops
  // later calls. Only a DOS error returns false.
  bool ReadUpTo(uint32_t limit) {
    while (length < limit && !atEnd) {
      uint16_t piece = uint16_t(std::min<uint32_t>(kPieceBytes, limit - length));
      auto got = machine.dos.Read(handle, machine.memory.At(segment, length), piece);
      if (!got.ok()) return false;
      atEnd = got.value == 0;
      length += got.value;
    }
    return true;
  }
  // Holds only the bytes read so far, which the header check relies on before the second read.
  std::span<const uint8_t> Bytes() const { return {machine.memory.At(segment), length}; }
};

void SetColors(pc::Machine& machine, const IlbmLayout& layout) {
  const size_t entries = layout.ColorEntries();
  for (int i = 0; i < kColors; ++i) {
    uint8_t red, green, blue;
    if (size_t(i) < entries) {
      const uint8_t* entry = layout.colorMap.data() + 3 * i;
      // Shifts the file's 8-bit components to the DAC's 6-bit range, so 0xFF becomes 63.
      red = entry[0] >> 2;
      green = entry[1] >> 2;
      blue = entry[2] >> 2;
    } else {  // an entry the file's colour map does not give: as mode 12h starts
      red = pc::kDefaultColors[size_t(i)].red;
      green = pc::kDefaultColors[size_t(i)].green;
      blue = pc::kDefaultColors[size_t(i)].blue;
    }
    // The palette register gives the DAC entry that attribute i displays through, so that entry is
    // the one set.
    uint8_t dac = machine.video.ReadPaletteRegister(uint8_t(i));
    machine.video.SetDacRegister(dac, red, green, blue);
  }
}

uint8_t* PlaneRow(pc::Machine& machine, const LoadTarget& target, int plane, uint32_t row) {
  return target.table.Row(machine.memory, plane, row, target.stride);
}

void CopyRows(pc::Machine& machine, const LoadTarget& target, const IlbmLayout& layout) {
  const PictureSize& size = layout.header.size;
  // A picture of width 0 may come without any BODY: there is nothing to copy.
  if (size.bytesPerRow == 0) return;
  for (uint32_t row = 0; row < size.height; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      // Copies only the picture's bytesPerRow, so a wider target stride leaves the rest of each
      // buffer row as it was.
      std::span<const uint8_t> source = layout.PlaneRow(row, plane);
      std::memcpy(PlaneRow(machine, target, plane, row), source.data(), source.size());
    }
  }
}

void ClearBuffers(pc::Machine& machine, const LoadTarget& target, uint8_t value) {
  for (int plane = 0; plane < 4; ++plane) {
    // Clears the whole block from row 0, stride times rows bytes, for example 80 x 480 = 38400.
    std::memset(PlaneRow(machine, target, plane, 0), value, size_t(target.stride) * target.rows);
  }
}

}  // namespace

void SetLoadTarget(LoadTarget& target, const graphics::PlaneTable& table, uint16_t stride,
                   uint16_t rows) {
  target = LoadTarget{table, stride, rows};
}

void ApplyIlbm(pc::Machine& machine, const LoadTarget& target, PictureSize& sizeRecord,
               const IlbmLayout& layout, ClearFirst clear) {
  // The clear must come before the copy, or it would wipe the rows just placed.
  if (clear.enabled) ClearBuffers(machine, target, clear.value);
  sizeRecord = layout.header.size;
  SetColors(machine, layout);
  CopyRows(machine, target, layout);
}

LoadResult LoadIlbm(pc::Machine& machine, const LoadTarget& target, PictureSize& sizeRecord,
                    const char* fileName, ClearFirst clear) {
  pc::Dos& dos = machine.dos;
  auto opened = dos.Open(fileName, pc::openmode::kRead);
  if (!opened.ok()) return Refuse(LoadStatus::CannotOpen);
  OpenFile file(dos, opened.value);

  auto end = dos.Seek(file.handle(), pc::seekfrom::kEnd, 0);
  // The seek back to the start is needed because reading begins wherever the file pointer stands.
  if (!end.ok() || !dos.Seek(file.handle(), pc::seekfrom::kStart, 0).ok()) {
    return Refuse(LoadStatus::CannotOpen);
  }
  const uint32_t fileSize = end.value;
  if (fileSize >= kMaxIlbmFileBytes) return Refuse(LoadStatus::TooBig);

  // The +1 always leaves room past the file. A 153738-byte file needs 9609 paragraphs, and the
  // largest allowed size of 1048559 gives 65535, which still fits 16 bits.
  const uint16_t paragraphs = uint16_t(fileSize / 16 + 1);
  auto allocated = dos.Allocate(paragraphs);
  if (!allocated.ok()) return Refuse(LoadStatus::NoMemory);
  HeldBlock block(dos, allocated.segment);

  // Never past the block: a file that grew since the seek cannot overrun it.
  const uint32_t room = uint32_t(paragraphs) * 16;
  const IlbmLimits limits{target.stride, target.rows};
  Filler filler{machine, file.handle(), block.segment()};
  if (!filler.ReadUpTo(std::min(ilbm::kHeaderBytes, room))) return Refuse(LoadStatus::CannotOpen);
  // A file that ended before the header was complete is checked at the length actually read, not
  // the seek's size.
  auto header = CheckIlbmHeader(filler.Bytes(), filler.atEnd ? filler.length : fileSize, limits);
  if (!header.ok()) return Refuse(kRefusalStatus[header.error()]);

  if (!filler.ReadUpTo(room)) return Refuse(LoadStatus::CannotOpen);
  auto layout = ParseIlbm(filler.Bytes(), limits);
  if (!layout.ok()) return Refuse(kRefusalStatus[layout.error()]);

  ApplyIlbm(machine, target, sizeRecord, layout.value(), clear);
  return {};
}

}  // namespace files
