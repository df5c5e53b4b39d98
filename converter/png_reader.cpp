/*
 * Reads a whole file into one DOS block and passes its bytes to DecodePng, leaving the decoded
 * picture or the refusal in the PngReader. The file is measured by seeking to its end and back
 * before the block is allocated. Every failure after the open goes through one path that closes
 * the handle and frees any block held. The block is freed right after decoding, whatever the
 * outcome.
 */
#include "converter/png_reader.h"

#include <algorithm>
#include <span>

namespace converter {
namespace {

constexpr uint32_t kMaxReadBytes = 65535;  // one DOS read
constexpr uint8_t kSeekFromStart = 0, kSeekFromEnd = 2;
constexpr uint8_t kReadOnlyAccess = 0;

}  // namespace

PngResult ReadPngFile(pc::Machine& machine, PngReader& reader, const char* name) {
  reader = PngReader{};
  pc::Dos& dos = machine.dos;
  pc::DosResult<uint16_t> opened = dos.Open(name, kReadOnlyAccess);
  if (!opened.ok()) return pc::Failure{PngStatus::CannotOpen};
  const uint16_t handle = opened.value;
  uint16_t segment = 0;
  auto fail = [&](PngStatus status) {
    dos.Close(handle);
    if (segment != 0) dos.Free(segment);
    return pc::Failure{status};
  };

  pc::DosResult<uint32_t> end = dos.Seek(handle, kSeekFromEnd, 0);
  pc::DosResult<uint32_t> start = dos.Seek(handle, kSeekFromStart, 0);
  if (!end.ok() || !start.ok()) return fail(PngStatus::ReadError);
  // The block is two paragraphs more than the file: a 1000-byte file gives 1000 / 16 + 2 = 64
  // paragraphs, 1024 bytes. A file of about 1 MB or more needs over 0xFFFF paragraphs and is
  // reported as NoMemory without asking DOS.
  const uint32_t paragraphs = end.value / 16 + 2;
  pc::AllocResult block = paragraphs > 0xFFFF ? pc::AllocResult{pc::DosError::InsufficientMemory}
                                              : dos.Allocate(uint16_t(paragraphs));
  if (!block.ok()) return fail(PngStatus::NoMemory);
  segment = block.segment;

  // Reads until one returns nothing, never past the block whatever the file does meanwhile.
  const uint32_t capacity = paragraphs * 16;
  uint32_t filled = 0;
  while (filled < capacity) {
    uint16_t request = uint16_t(std::min(kMaxReadBytes, capacity - filled));
    pc::DosResult<uint16_t> read = dos.Read(handle, machine.memory.At(segment, filled), request);
    if (!read.ok()) return fail(PngStatus::ReadError);
    if (read.value == 0) break;
    filled += read.value;
  }
  dos.Close(handle);

  auto picture = DecodePng(std::span<const uint8_t>(machine.memory.At(segment), filled));
  dos.Free(segment);
  if (!picture.ok()) {
    reader.refusal = picture.error();
    return pc::Failure{PngStatus::Refused};
  }
  reader.picture = std::move(picture.value());
  return {};
}

}  // namespace converter
