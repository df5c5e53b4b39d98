#pragma once
// The dialog that chooses a picture to load: the "*.LBM" files of the current directory
// ten to a page, the subdirectories, and the drives, all worked with the mouse, pages
// turned with PageUp and PageDown.
#include <cstdint>

#include "files/file_state.h"
#include "ui/input.h"

namespace files {

enum class BrowseResult { Cancelled, Chosen };

constexpr int kNameListCapacity = 4681;  // 14-byte records in the 64 KiB block
constexpr int kPageSize = 10;
constexpr int kMaxDrivesOffered = 8;  // A: to H:

// Chosen: the name (at most 12 characters, as DOS lists it) is in FileNameBuffer,
// relative to the current drive and directory, which the browser may have changed.
// driveCount: the drives from C: onward counted at start-up; A: and B: are always offered.
// On leaving, menuButtons is the current button table again.
BrowseResult BrowseForPicture(ui::Input& in, FileState& state, uint8_t driveCount,
                              ui::HitTable& menuButtons);

}  // namespace files
