#include <stdexcept>

#include "hosts/realtime/png_file.h"
#include "hosts/script/script_host.h"
#include "pc/vga/screen_image.h"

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
