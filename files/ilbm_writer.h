#pragma once
// The ILBM writer: the paint program's picture (the plane buffers that the reader's
// target locates) as a 640 x 480, four-plane, uncompressed file of 153738 bytes with the
// colours that are set at the moment of saving.
#include "files/file_state.h"
#include "ui/input.h"

namespace files {

// Saves under the name in FileNameBuffer. Reports its own failures to the user (the
// critical-error box, the save-error box, the 14h box); the caller learns nothing.
// The file is written under a temporary name in the same folder and takes the given name
// only once every byte is on the disk, so a failed save leaves an older file intact.
void SavePicture(ui::Input& in, FileState& state);

}  // namespace files
