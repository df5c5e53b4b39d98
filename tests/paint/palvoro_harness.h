#pragma once
// Runs palvoro on a fresh machine under a script, as a user works it, and keeps what DOS
// printed while the display was in text mode.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "hosts/script/script_host.h"
#include "paint/palvoro.h"
#include "pc/machine.h"
#include "tests/support/recording_host.h"
#include "tests/support/scratch_drive.h"

namespace paint::testing {

using pvtest::RecordingHost;

struct PalvoroRun {
  pc::RunOutcome outcome;
  std::string console;
};

inline PalvoroRun RunPalvoroScripted(pc::Machine& machine, pc::ScriptHost& script) {
  RecordingHost recorder(script);
  PalvoroRun run;
  run.outcome = pc::RunScripted(machine, script, [&](pc::Machine& m) {
    m.SetHost(&recorder);
    paint::RunPalvoro(m);
  });
  run.console = recorder.console;
  return run;
}

// Where things are on the screen.
struct Spot {
  int x, y;
};
constexpr Spot kDrawButton{145, 300}, kStopButton{265, 300}, kLoadButton{390, 300},
    kSaveButton{510, 300};
constexpr Spot kMenuButton{20, 17};
constexpr Spot PaletteButton(int color) {
  return {40 * color + 20, 460};
}
// Tool buttons by ToolId, a pixel well inside each.
constexpr Spot kToolSpots[] = {{20, 415}, {20, 378}, {20, 341}, {20, 304},  {20, 266},
                               {48, 8},   {48, 416}, {48, 432}, {631, 432}, {20, 17}};

// A fresh machine with C: on a scratch folder of its own, a script to fill, and views of
// the screen and of the picture in the plane buffers.
class PalvoroScenario : public ::testing::Test {
 protected:
  PalvoroScenario() { settings.drives.push_back(drive_.Mount('C')); }

  PalvoroRun Run() {
    machine = std::make_unique<pc::Machine>(settings);
    return RunPalvoroScripted(*machine, script);
  }

  static uint8_t ScreenPixel(pc::Machine& m, int x, int y) { return m.vga.PixelAt(x, y); }

  // The byte of plane `plane` that holds picture pixel (x, y). Start-up takes the four
  // plane blocks first, one after the other right behind the program's shrunk block, for
  // planes 3, 2, 1, 0; found here from that layout, not from the program's own table.
  static uint8_t* PictureByte(pc::Machine& m, int plane, int x, int y) {
    const uint16_t segment = uint16_t(m.dos.PspSegment() + 4500 + 1 + (3 - plane) * 2401);
    return m.memory.At(segment, uint32_t(y * 80 + x / 8));
  }
  static uint8_t PicturePixel(pc::Machine& m, int x, int y) {
    uint8_t color = 0;
    for (int plane = 0; plane < 4; ++plane)
      if (*PictureByte(m, plane, x, y) & (0x80 >> (x % 8))) color = uint8_t(color | (1 << plane));
    return color;
  }

  pc::MachineSettings settings;
  std::unique_ptr<pc::Machine> machine;
  pc::ScriptHost script;

 private:
  pvtest::ScratchDrive drive_{"palvoro"};
};

}  // namespace paint::testing
