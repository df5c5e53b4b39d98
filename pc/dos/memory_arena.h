#pragma once
// DOS memory: paragraph blocks in conventional memory, each preceded by a one-paragraph
// memory control block (MCB) that lives in the 640 KiB array itself, as on a PC:
//   byte 0 'M' (another block follows) or 'Z' (last block), word 1 owner (0 = free),
//   word 3 size in paragraphs, bytes 8-15 owner name.
// A program that writes past its block destroys the next MCB, and the following
// allocation call reports 07h, as DOS does.
#include <cstdint>

#include "pc/core/memory.h"
#include "pc/dos/dos.h"

namespace pc {

class MemoryArena {
 public:
  // The program's block starts at pspSegment (its MCB just below) and owns everything
  // up to topSegment.
  MemoryArena(ConventionalMemory& memory, uint16_t pspSegment, uint16_t topSegment);

  AllocResult Allocate(uint16_t paragraphs);  // first fit
  DosError Free(uint16_t segment);
  AllocResult Resize(uint16_t segment, uint16_t paragraphs);  // largest = room of the block
  uint16_t ProgramSegment() const { return psp_; }

 private:
  struct Mcb {
    uint16_t segment;  // of the MCB itself; the block starts one paragraph later
    uint8_t signature;
    uint16_t owner;
    uint16_t size;
    uint16_t Next() const { return uint16_t(segment + 1 + size); }
  };
  Mcb Read(uint16_t segment) const;
  void Write(const Mcb& mcb);
  bool Valid(const Mcb& mcb) const;
  // Joins a free block with the free blocks after it. False when the chain is broken.
  bool Coalesce(Mcb& mcb);
  // The block whose data starts at `segment`, or an error (09h not a block, 07h broken).
  DosError Find(uint16_t segment, Mcb& found);
  // Cuts `mcb` to `paragraphs`, the rest becoming a free block after it.
  void Split(Mcb& mcb, uint16_t paragraphs);

  ConventionalMemory& memory_;
  uint16_t psp_;
  uint16_t first_;  // segment of the first MCB
  uint16_t top_;
};

}  // namespace pc
