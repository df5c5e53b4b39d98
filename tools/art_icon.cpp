// Writes one canvas of the artwork sources as a square PNG: the application icon at one
// of the desktop's sizes. The canvas is enlarged by the largest whole multiple that fits,
// every pixel a block of the same colour, and centred on a transparent ground; the
// colours are the ones the BIOS sets for mode 12h, so the icon looks as the program does.
//
//   art_icon OUTPUT.png CANVAS SIZE SOURCE...
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "hosts/realtime/png_file.h"
#include "pc/machine.h"
#include "pc/vga/screen_image.h"
#include "tools/art_language.h"

namespace {

std::array<uint32_t, 16> ModeColors() {
  pc::Machine machine;
  machine.video.SetMode(pc::kMode12h);
  std::array<uint32_t, 16> rgba{};
  for (int c = 0; c < 16; ++c) {
    const pc::DacColor dac = machine.vga.Dac(machine.vga.AttributePalette(uint8_t(c)));
    rgba[size_t(c)] = uint32_t(pc::Widen6(dac.red)) | uint32_t(pc::Widen6(dac.green)) << 8 |
                      uint32_t(pc::Widen6(dac.blue)) << 16 | 0xFFu << 24;
  }
  return rgba;
}

pc::ScreenImage Enlarge(const art::Picture& canvas, int size) {
  const int scale = size / std::max(canvas.width, canvas.height);
  if (scale < 1) throw art::Error(canvas.name + " is larger than " + std::to_string(size));
  const std::array<uint32_t, 16> rgba = ModeColors();
  pc::ScreenImage image;
  image.width = image.height = size;
  image.pixels.assign(size_t(size) * size_t(size), 0);  // transparent
  const int left = (size - canvas.width * scale) / 2, top = (size - canvas.height * scale) / 2;
  for (int y = 0; y < canvas.height * scale; ++y)
    for (int x = 0; x < canvas.width * scale; ++x) {
      const uint8_t c = canvas.pixels[size_t(y / scale * canvas.width + x / scale)];
      if (c != art::kClear) image.pixels[size_t((top + y) * size + left + x)] = rgba[c & 15];
    }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: art_icon OUTPUT.png CANVAS SIZE SOURCE...\n";
    return 2;
  }
  try {
    art::Drawing drawing;
    for (int i = 4; i < argc; ++i) drawing.Read(argv[i]);
    const art::Picture* canvas = nullptr;
    for (const art::Picture& p : drawing.Pictures())
      if (p.canvas && p.name == argv[2]) canvas = &p;
    if (!canvas) throw art::Error(std::string("no canvas ") + argv[2]);
    const int size = std::atoi(argv[3]);
    pc::Result<void, std::string> written = pc::WritePng(Enlarge(*canvas, size), argv[1]);
    if (!written.ok()) throw art::Error(written.error());
  } catch (const std::exception& e) {
    std::cerr << "art_icon: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
