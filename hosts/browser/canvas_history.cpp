/*
 * Keeps folders of the Emscripten file system in the browser's IndexedDB; after a stored file is
 * written, calls SaveStorage and then hands the file's path to the page's OnRecovered hook, when
 * the page has one.
 */
#include "hosts/browser/canvas_history.h"

#include <emscripten.h>

#include "hosts/browser/canvas_protocol.h"
#include "hosts/browser/canvas_storage.h"

namespace pc::canvas {

namespace {

// clang-format off
EM_JS(void, pv_add_stored_folder, (const char* folderName), {
  var folder = UTF8ToString(folderName);
  try { FS.mkdirTree(folder); } catch (error) {}
  try { FS.mount(IDBFS, {}, folder); } catch (error) {}
});

EM_JS(void, pv_stored_file_written, (const char* pathName, const char* hookName), {
  var hook = Module[UTF8ToString(hookName)];
  if (hook) hook(UTF8ToString(pathName));
});
// clang-format on

}  // namespace

// Errors from creating or mounting the folder are swallowed, so a repeated call does not throw.
void AddStoredFolder(const std::string& folder) {
  pv_add_stored_folder(folder.c_str());
}

void StoredFileWritten(const std::string& path) {
  SaveStorage();
  pv_stored_file_written(path.c_str(), PropertyName(Property::OnRecovered));
}

}  // namespace pc::canvas
