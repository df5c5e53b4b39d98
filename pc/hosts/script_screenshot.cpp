#include <stdexcept>

#include "pc/hosts/script_host.h"
#include "pc/vga/screen_image.h"

namespace pc {

// Kept apart from the rest of the script host so that scripts without screenshots do
// not pull in the PNG writer.
ScriptHost& ScriptHost::Screenshot(const std::string& pngPath) {
  return Add(0, [pngPath](Machine& m) {
    std::string error;
    if (!WritePng(ComposeFrame(m.vga), pngPath, &error))
      throw std::runtime_error("screenshot " + pngPath + ": " + error);
  });
}

}  // namespace pc
