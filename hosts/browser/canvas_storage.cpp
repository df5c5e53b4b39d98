#include "hosts/browser/canvas_storage.h"

#include <emscripten.h>

#include "hosts/browser/canvas_protocol.h"

namespace pc::canvas {

namespace {

// clang-format off
EM_ASYNC_JS(int, pv_mount_storage, (const char* folderName, const char* saveName, const char* readyName, const char* savedName), {
  var folder = UTF8ToString(folderName);
  var save = UTF8ToString(saveName), ready = UTF8ToString(readyName), saved = UTF8ToString(savedName);
  try { FS.mkdir(folder); } catch (error) {}
  var persistent = true;
  try {
    FS.mount(IDBFS, {}, folder);
    persistent = await new Promise(function(resolve) {
      FS.syncfs(true, function(error) { resolve(!error); });
    });
  } catch (error) {
    persistent = false;
  }
  // A save reads the folder when it starts and the files a moment later: a file the
  // program removed in between fails it, and the next try sees the folder as it is.
  var state = {busy: false, again: false, tries: 0};
  Module[save] = function() {
    if (!persistent) return;
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    FS.syncfs(false, function(error) {
      state.busy = false;
      if (error && state.tries < 3) {
        state.tries++;
        state.again = true;
      } else {
        state.tries = 0;
        if (Module[saved]) Module[saved](error ? String(error) : "");
      }
      if (state.again) {
        state.again = false;
        Module[save]();
      }
    });
  };
  if (Module[ready]) Module[ready](folder, persistent);
  return persistent ? 1 : 0;
});

EM_JS(void, pv_save_storage, (const char* saveName), {
  var save = Module[UTF8ToString(saveName)];
  if (save) save();
});
// clang-format on

}  // namespace

bool MountStorage(const std::string& folder) {
  return pv_mount_storage(folder.c_str(), PropertyName(Property::SaveStorage),
                          PropertyName(Property::OnStorageReady),
                          PropertyName(Property::OnStorageSaved)) != 0;
}

void SaveStorage() {
  pv_save_storage(PropertyName(Property::SaveStorage));
}

}  // namespace pc::canvas
