#pragma once
// Folders of the browser build kept in the browser's storage beside drive C:, for what a
// program keeps outside its drives (palvoro's recovered drawings in /palvoro/recovered),
// and the page told of each file written there, so that it can offer it for download.
// Everything here exists only in the browser build.
#include <string>

namespace pc::canvas {

// Puts `folder` (made when missing) in the browser's storage. Call before RunInCanvas:
// its storage mount loads the folder with drive C:, and every save of the storage
// (SaveStorage) writes it back with C:.
void AddStoredFolder(const std::string& folder);

// A file was written to a stored folder: saves the storage and tells the page (its
// onRecovered(path), when it has one).
void StoredFileWritten(const std::string& path);

}  // namespace pc::canvas
