#pragma once
// Drive C: of the browser build lives in the browser's own storage (IndexedDB, through
// Emscripten's IDBFS): loaded into the module's file system before the program starts
// and written back after every DOS file close, so saved pictures outlive the page. The
// DOS layer sees an ordinary folder, with all its rules.
#include <string>

namespace pc::canvas {

// Mounts the store at `folder` and loads what it holds. False when the browser keeps
// nothing (storage blocked or unavailable): the folder then lives in memory only.
// The page's onStorageReady(folder, persistent) hears of it.
bool MountStorage(const std::string& folder);

// Writes the folder back to the store; a save asked for while one runs follows it, and
// one that fails (a file went away while it ran) is tried again a few times.
// The page's onStorageSaved(error) hears when each is done. The page's own changes
// (pictures copied in) use the same call, the module's saveStorage().
void SaveStorage();

}  // namespace pc::canvas
