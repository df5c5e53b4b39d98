#pragma once
// The paint program's side of the machine's discard port: before a picture with unsaved
// changes is dropped, or a save replaces a file, whoever keeps the history hears of it
// with the whole file. Nothing here shows on the screen, asks the user anything or can
// stop what the user asked for; without a keeper nothing is made at all.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "paint/paint_state.h"
#include "pc/core/discard_port.h"

namespace paint {

// The picture as a picture file, when it has unsaved changes and a keeper listens
// (a rubber band taken off the screen and the view stored first, as for the rescue
// copy); empty otherwise.
std::vector<uint8_t> UnsavedPictureBytes(PaintState& state);

// Tells the keeper of a drawing being dropped; nothing when `bytes` is empty.
void TellDiscardedPicture(pc::Machine& machine, pc::DiscardReason reason,
                          std::span<const uint8_t> bytes);
// The two above at once, for a drop that happens now.
void TellDiscardedPicture(PaintState& state, pc::DiscardReason reason);

// What a save under a DOS name would replace, read while it is still there.
struct FileToReplace {
  std::string name;
  std::vector<uint8_t> bytes;
  bool present = false;     // a file stands under the name
  bool unreadable = false;  // ... but could not be read whole (or is too large to keep)
};

// Reads the file under `dosName` through DOS, when a keeper listens, with a critical-error
// handler of its own that fails quietly, so a drive that is not ready shows its box
// only once, for the save itself.
FileToReplace ReadFileToReplace(pc::Machine& machine, const std::string& dosName);

// Tells the keeper of the file a save has just replaced.
void TellReplacedFile(pc::Machine& machine, const FileToReplace& replaced);

}  // namespace paint
