/*
 * Manages a DOS-style chain of memory control blocks in conventional memory. Each block starts
 * with a one-paragraph header giving its signature, owner and size in paragraphs. The next header
 * follows right after the block, until the block marked last ends exactly at top_. The constructor
 * lays down a single last block owned by the program's PSP. Allocate, Free and Resize then walk
 * the chain from first_, checking each header with Valid and merging free neighbours with
 * Coalesce.
 */
#include "pc/dos/memory_arena.h"

#include <algorithm>
#include <cstring>

#include "pc/core/byte_order.h"

namespace pc {
namespace {

// Middle blocks have a successor, and the last one ends the chain. An owner of 0 marks a block as
// free.
constexpr uint8_t kMiddle = 'M', kLast = 'Z';
constexpr uint16_t kFree = 0;
constexpr char kProgramName[8] = {'P', 'R', 'O', 'G', 'R', 'A', 'M', 0};

}  // namespace

MemoryArena::MemoryArena(ConventionalMemory& memory, uint16_t pspSegment, uint16_t topSegment)
    : memory_(memory) {
  top_ = std::min<uint32_t>(topSegment, kConventionalParagraphs);
  // The PSP is kept at least 1 so its header fits below it, and below top_ so the block has at
  // least one paragraph. Example: PSP 0x100 and top 0xA000 give header 0xFF and size 0x9F00,
  // ending exactly at top.
  psp_ = std::clamp<uint16_t>(pspSegment, 1, uint16_t(top_ - 1));
  first_ = uint16_t(psp_ - 1);
  Mcb program{first_, kLast, psp_, uint16_t(top_ - psp_)};
  Write(program);
  // The name goes in header bytes 8 to 15.
  std::memcpy(memory_.At(first_, 8), kProgramName, sizeof kProgramName);
}

MemoryArena::Mcb MemoryArena::Read(uint16_t segment) const {
  const uint8_t* p = memory_.At(segment);
  // Header bytes: 0 is the signature, 1-2 the owner and 3-4 the size, both little-endian.
  return {segment, p[0], ReadLe16(p + 1), ReadLe16(p + 3)};
}

void MemoryArena::Write(const Mcb& mcb) {
  uint8_t* p = memory_.At(mcb.segment);
  p[0] = mcb.signature;
  WriteLe16(p + 1, mcb.owner);
  WriteLe16(p + 3, mcb.size);
}

bool MemoryArena::Valid(const Mcb& mcb) const {
  if (mcb.signature != kMiddle && mcb.signature != kLast) return false;
  uint32_t next = uint32_t(mcb.segment) + 1 + mcb.size;
  // Only the last block may end at top_; a middle block must leave room for another header below
  // it.
  return mcb.signature == kLast ? next == top_ : next < top_;
}

bool MemoryArena::Coalesce(Mcb& mcb) {
  // Absorbs each free block that follows, header included, and takes its signature, so merging in
  // the last block makes this one last.
  while (mcb.owner == kFree && mcb.signature == kMiddle) {
    Mcb next = Read(mcb.Next());
    if (!Valid(next)) return false;
    if (next.owner != kFree) break;
    mcb.size = uint16_t(mcb.size + 1 + next.size);
    mcb.signature = next.signature;
    Write(mcb);
  }
  return true;
}

void MemoryArena::Split(Mcb& mcb, uint16_t paragraphs) {
  if (paragraphs >= mcb.size) return;
  // The rest gets its own header, so it is one paragraph smaller than what remains. It inherits
  // the old signature, so the chain still ends at top_.
  Mcb rest{uint16_t(mcb.segment + 1 + paragraphs), mcb.signature, kFree,
           uint16_t(mcb.size - paragraphs - 1)};
  mcb.size = paragraphs;
  mcb.signature = kMiddle;
  Write(rest);
  Write(mcb);
  // The free rest is merged with any free block after it.
  Coalesce(rest);
}

DosError MemoryArena::Find(uint16_t segment, Mcb& found) {
  for (uint16_t at = first_;;) {
    Mcb mcb = Read(at);
    if (!Valid(mcb)) return DosError::MemoryBlocksDestroyed;
    // `segment` is the block's data, one paragraph past its header.
    if (uint16_t(mcb.segment + 1) == segment) {
      found = mcb;
      return DosError::None;
    }
    if (mcb.signature == kLast) return DosError::InvalidBlock;
    at = mcb.Next();
  }
}

AllocResult MemoryArena::Allocate(uint16_t paragraphs) {
  AllocResult result;
  for (uint16_t at = first_;;) {
    Mcb mcb = Read(at);
    if (!Valid(mcb) || !Coalesce(mcb)) return {DosError::MemoryBlocksDestroyed, 0, 0};
    if (mcb.owner == kFree) {
      // First fit: the first free block large enough is taken by the current PSP.
      if (mcb.size >= paragraphs) {
        mcb.owner = psp_;
        Split(mcb, paragraphs);
        Write(mcb);
        return {DosError::None, uint16_t(mcb.segment + 1), 0};
      }
      // On failure, the largest free block seen is reported.
      result.largest = std::max(result.largest, mcb.size);
    }
    if (mcb.signature == kLast) break;
    at = mcb.Next();
  }
  result.error = DosError::InsufficientMemory;
  return result;
}

DosError MemoryArena::Free(uint16_t segment) {
  Mcb mcb;
  if (DosError error = Find(segment, mcb); error != DosError::None) return error;
  // The block is only marked free; neighbours merge on a later Allocate or Resize.
  mcb.owner = kFree;
  Write(mcb);
  return DosError::None;
}

AllocResult MemoryArena::Resize(uint16_t segment, uint16_t paragraphs) {
  Mcb mcb;
  if (DosError error = Find(segment, mcb); error != DosError::None) return {error, 0, 0};
  uint16_t room = mcb.size;
  if (mcb.signature == kMiddle) {
    Mcb next = Read(mcb.Next());
    if (!Valid(next) || !Coalesce(next)) return {DosError::MemoryBlocksDestroyed, 0, 0};
    // The next block, if free, counts together with its header. Example: size 10 followed by a
    // free block of size 5 gives room 16. Asking for 14 takes all 16, then Split leaves a free
    // one-paragraph block after the first 14 data paragraphs.
    if (next.owner == kFree) room = uint16_t(room + 1 + next.size);
    if (paragraphs > room) return {DosError::InsufficientMemory, 0, room};
    if (next.owner == kFree && paragraphs > mcb.size) {
      mcb.size = room;
      mcb.signature = next.signature;
    }
  } else if (paragraphs > room) {
    return {DosError::InsufficientMemory, 0, room};
  }
  // Resizing a free block claims it for the current PSP.
  if (mcb.owner == kFree) mcb.owner = psp_;
  Write(mcb);
  // Split gives back whatever lies beyond the requested size.
  Split(mcb, paragraphs);
  return {DosError::None, segment, 0};
}

}  // namespace pc
