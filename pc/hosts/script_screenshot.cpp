#include <stdexcept>

#include "pc/hosts/png_file.h"
#include "pc/hosts/screen_image.h"
#include "pc/hosts/script_host.h"

namespace pc {

// Built with the PNG files rather than with the rest of the script host, so that only
// the programs that take screenshots link libpng.
ScriptHost& ScriptHost::Screenshot(const std::string& pngPath) {
  return Add(0, [pngPath](Machine& m) {
    Result<void, std::string> written = WritePng(ComposeFrame(m.vga), pngPath);
    if (!written.ok()) throw std::runtime_error("screenshot " + pngPath + ": " + written.error());
  });
}

}  // namespace pc
