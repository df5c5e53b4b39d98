#pragma once
// The ILBM writer: the paint program's picture (the plane buffers that the reader's
// target locates) as a 640 x 480, four-plane, uncompressed file of 153738 bytes with the
// colours that are set at the moment of saving.
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_state.h"
#include "graphics/context.h"
#include "ui/input.h"

namespace files {

// Saves under the name in FileNameBuffer; a name typed without an extension gets
// ".LBM", so that the browser shows the file. Reports its own failures to the user (the
// critical-error box, the save-error box, the 14h box). True when the picture is on the
// disk under the name.
bool SavePicture(ui::Input& in, FileState& state);

// How writing a picture file ended.
enum class WriteOutcome {
  Written,
  CannotCreate,   // no file could be made in the folder
  DiskFull,       // a write fell short or the written bytes did not reach the disk
  CannotReplace,  // the name is not one DOS accepts, or names what cannot be replaced
};
enum class ExistingFile { Replace, Keep };

// Writes the picture to the DOS path `name`, used as given, with no dialog. The bytes
// go to a new file beside it, under a name DOS makes up, and only when all of them are
// on the disk does that file take the name, in place of an old file in one step, in the
// folder it was made in (Dos::PutInPlace): the old file is never under another name, and
// a failure at any step leaves it whole and removes the new one. With Keep an existing
// file is left alone (CannotReplace). DOS's critical errors still reach the INT 24h
// handler.
WriteOutcome WritePictureAs(graphics::Graphics& g, FileState& state, const char* name,
                            ExistingFile existing = ExistingFile::Replace);

// The header with the colours set now and every row of the picture, to a file already
// open for writing; false at the first write that falls short (the last bytes reach the
// disk at the close, which can fail too). Reports nothing to the user.
bool WritePictureFile(graphics::Graphics& g, FileState& state, uint16_t handle);

// The same file's bytes, in memory: a copy of the picture kept outside the drives.
std::vector<uint8_t> PictureFileBytes(graphics::Graphics& g, FileState& state);

// The name as typed, with ".LBM" when its last component has no extension.
std::string WithPictureExtension(const char* typed);

}  // namespace files
