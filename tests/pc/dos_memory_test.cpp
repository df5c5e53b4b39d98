// Conventional memory, and DOS memory blocks: the program's own block, shrinking it first
// as the programs do, first-fit allocation, free and resize with their refusals, and a
// destroyed MCB.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "pc/machine.h"
#include "tests/support/dos_error_names.h"

namespace pc {
namespace {

constexpr uint16_t kPsp = 0x0800, kTop = 0xA000;

MachineSettings Settings(uint16_t top = kTop) {
  MachineSettings settings;
  settings.pspSegment = kPsp;
  settings.topSegment = top;
  DriveMount c;
  c.folder = "/tmp";
  settings.drives.push_back(c);
  return settings;
}

// Every machine starts with all of memory zero, also one built where another machine's
// memory was just given back; addresses end at 640 KiB.
TEST(DosMemory, ConventionalMemoryStartsZeroAndEndsAt640KiB) {
  for (int run = 0; run < 3; ++run) {
    auto memory = std::make_unique<ConventionalMemory>();
    const uint8_t* bytes = memory->data();
    EXPECT_TRUE(
        std::all_of(bytes, bytes + ConventionalMemory::size(), [](uint8_t b) { return b == 0; }))
        << "run " << run;
    std::fill_n(memory->data(), ConventionalMemory::size(), uint8_t(0xA5));
  }
  ConventionalMemory memory;
  EXPECT_EQ(memory.At(0x9FFF, 15), memory.data() + kConventionalBytes - 1);
  EXPECT_EQ(memory.At(0x1234, 5), memory.data() + 0x12345);
  EXPECT_THROW(memory.At(0xA000), std::out_of_range);
  EXPECT_THROW(memory.At(0x9FFF, 16), std::out_of_range);
}

TEST(DosMemory, TheProgramOwnsEverythingUntilItShrinks) {
  Machine machine(Settings());
  Dos& dos = machine.dos;
  EXPECT_EQ(dos.PspSegment(), kPsp);
  AllocResult refused = dos.Allocate(1);
  EXPECT_EQ(refused.error, DosError::InsufficientMemory);
  EXPECT_EQ(refused.largest, 0);
  // Growing the program block beyond the top reports how far it can grow.
  AllocResult grow = dos.Resize(kPsp, 0xFFFF);
  EXPECT_EQ(grow.error, DosError::InsufficientMemory);
  EXPECT_EQ(grow.largest, kTop - kPsp);

  ASSERT_TRUE(dos.Resize(kPsp, 4500).ok());
  // The paint program's five blocks: one paragraph of MCB before each.
  uint16_t expected = kPsp + 4500 + 1;
  for (int i = 0; i < 4; ++i) {
    AllocResult plane = dos.Allocate(2400);
    ASSERT_TRUE(plane.ok());
    EXPECT_EQ(plane.segment, expected);
    expected += 2401;
  }
  ASSERT_TRUE(dos.Allocate(4096).ok());
  AllocResult rest = dos.Allocate(0xFFFF);
  EXPECT_EQ(rest.error, DosError::InsufficientMemory);
  EXPECT_EQ(rest.largest, (kTop - kPsp) - 4501 - 4 * 2401 - 4097);
  EXPECT_TRUE(dos.Allocate(rest.largest).ok());
  EXPECT_EQ(dos.Allocate(0).error, DosError::InsufficientMemory);  // not even room for an MCB
}

TEST(DosMemory, FreedBlocksAreReusedAndJoined) {
  Machine machine(Settings());
  Dos& dos = machine.dos;
  dos.Resize(kPsp, 100);
  uint16_t a = dos.Allocate(100).segment;
  uint16_t b = dos.Allocate(100).segment;
  uint16_t c = dos.Allocate(100).segment;
  ASSERT_TRUE(dos.Allocate(10).ok());  // keeps c's neighbour busy
  ASSERT_TRUE(dos.Free(b).ok());
  EXPECT_EQ(dos.Allocate(50).segment, b);  // first fit
  ASSERT_TRUE(dos.Free(b).ok());
  ASSERT_TRUE(dos.Free(c).ok());
  // b and c with c's MCB between them: 201 paragraphs in one place.
  EXPECT_EQ(dos.Allocate(201).segment, b);
  // Resize grows into a free neighbour and shrinks leaving a free block.
  ASSERT_TRUE(dos.Resize(a, 50).ok());
  EXPECT_EQ(dos.Allocate(49).segment, a + 51);
  AllocResult tooBig = dos.Resize(a, 60);
  EXPECT_EQ(tooBig.error, DosError::InsufficientMemory);
  EXPECT_EQ(tooBig.largest, 50);
}

TEST(DosMemory, BadSegmentsAndDestroyedBlocks) {
  Machine machine(Settings());
  Dos& dos = machine.dos;
  dos.Resize(kPsp, 100);
  uint16_t block = dos.Allocate(100).segment;
  for (uint16_t bad : {uint16_t(block + 1), uint16_t(0x0100), uint16_t(0xB000)}) {
    EXPECT_EQ(dos.Free(bad).error, DosError::InvalidBlock) << bad;
    EXPECT_EQ(dos.Resize(bad, 1).error, DosError::InvalidBlock) << bad;
  }
  // The program writes one paragraph past its block: the next MCB is gone.
  std::fill_n(machine.memory.At(block, 100 * 16), 16, uint8_t(0xAA));
  EXPECT_EQ(dos.Allocate(10).error, DosError::MemoryBlocksDestroyed);
  EXPECT_EQ(dos.Free(block + 101).error, DosError::MemoryBlocksDestroyed);
}

TEST(DosMemory, TooLittleMemoryForTheFifthBlock) {
  // Room for the shrunken program and the four plane blocks but not the 64 KiB one.
  uint16_t top = uint16_t(kPsp + 4501 + 4 * 2401 + 4000);
  Machine machine(Settings(top));
  Dos& dos = machine.dos;
  ASSERT_TRUE(dos.Resize(kPsp, 4500).ok());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(dos.Allocate(2400).ok());
  AllocResult list = dos.Allocate(4096);
  EXPECT_EQ(list.error, DosError::InsufficientMemory);
  EXPECT_EQ(list.largest, 4000);
}

}  // namespace
}  // namespace pc
