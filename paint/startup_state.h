#pragma once
// What start-up saves of the DOS state so that the exit can put it back, and the
// blocks it takes for the whole run besides the plane buffers.
#include <array>
#include <cstdint>

#include "pc/core/memory.h"

namespace paint {

struct StartupState {
  uint8_t savedDrive = 0;  // 0 = A:
  // A backslash, then the directory as DOS 47h gives it (NUL-terminated, at most 64
  // bytes): absolute from the root, so changing to it restores the start directory.
  std::array<char, 1 + 64> savedDirectory{};
  pc::FarPointer savedCriticalHandler{};
  uint8_t driveCount = 0;   // drives from C: upward
  uint16_t listBuffer = 0;  // segment of the 64 KiB name list of the file browser
};

}  // namespace paint
