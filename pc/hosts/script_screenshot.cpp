#include <stdexcept>

#include "pc/hosts/png_file.h"
#include "pc/hosts/script_host.h"
#include "pc/vga/screen_image.h"

namespace pc {

// Built with the PNG files rather than with the rest of the script host, so that only
// the programs that take screenshots link libpng.
ScriptHost& ScriptHost::Screenshot(const std::string& pngPath) {
  return Add(0, [pngPath](Machine& m) {
    std::string error;
    if (!WritePng(ComposeFrame(m.vga), pngPath, &error))
      throw std::runtime_error("screenshot " + pngPath + ": " + error);
  });
}

}  // namespace pc
