#pragma once
// The ILBM writer: the paint program's picture (the plane buffers that the reader's
// target locates) as a 640 x 480, four-plane, uncompressed file of 153738 bytes with the
// colours that are set at the moment of saving.
#include "files/file_state.h"
#include "ui/input.h"

namespace files {

// Saves under the name in FileNameBuffer. Reports its own failures to the user (the
// critical-error box, the save-error box, the 14h box).
// The file is written under a temporary name in the same folder and takes the given name
// only once every byte is on the disk, so a failed save leaves an older file intact.
// True when the picture is on the disk under the name.
bool SavePicture(ui::Input& in, FileState& state);

// The header with the colours set now and every row of the picture, to a file already
// open for writing; false at the first write that falls short. Reports nothing to the
// user, so it also serves where no one can answer a box.
bool WritePictureFile(gfx::Graphics& g, FileState& state, uint16_t handle);

}  // namespace files
