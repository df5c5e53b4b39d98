#pragma once
// The paint program's side of the file dialogs, set up as its start-up does: mode 12h, the
// input layer with the pointer shown, the name-list block, the reader's destination and
// the graphics critical-error handler in the INT 24h vector. Dialogs run under a script.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/critical_error.h"
#include "files/file_state.h"
#include "graphics/context.h"
#include "graphics/plane_buffers.h"
#include "graphics/primitives.h"
#include "hosts/script/script_host.h"
#include "pc/bios/video_bios.h"
#include "tests/files/files_fixture.h"
#include "ui/input.h"

namespace files::testing {

// Points the OK button of the message boxes is clicked at.
constexpr int kOkX = 330, kOkY = 277;

class DialogTest : public MachineTest {
 protected:
  explicit DialogTest(const pc::MachineSettings& settings = {})
      : MachineTest(480, settings), g(machine()), in(g) {
    pc::AllocResult list = machine().dos.Allocate(4096);
    EXPECT_TRUE(list.ok());
    state.listSegment = list.segment;
    SetLoadTarget(state.loadTarget, table_, 80, 480);
    graphics::SetPlaneTable(g, table_, 80, 80);
    graphics::SetFillLimits(g, 0, 0, 636, 479);
    criticalHandler_ = InstallCriticalHandler(machine(), MakeCriticalErrorHandler(in, state));
    menuButtons.rects = {
        {96, 264, 195, 334}, {215, 264, 314, 334}, {341, 264, 440, 334}, {460, 264, 559, 334}};
    ui::ResetMouse(in);
    ui::ShowPointer(in);
  }

  // Runs a piece of the program under the script; true when the piece returned by itself
  // rather than being ended because the script ran out.
  bool Run(pc::ScriptHost& script, const std::function<void()>& piece) {
    pc::RunOutcome outcome = pc::RunScripted(machine(), script, [&](pc::Machine&) { piece(); });
    return !outcome.scriptFinished && !outcome.terminated;
  }

  // True when the text stands at the cell in black on the grey of a dialog (colour 7,
  // glyphs XORed on in 7), cell by cell against the BIOS font. The top and bottom pixel
  // rows of a cell (0, 14, 15) are left out: the name buttons draw their frames there.
  bool GreyTextAt(int column, int row, const std::string& text) {
    for (size_t k = 0; k < text.size(); ++k) {
      const uint8_t* glyph = pc::VideoBios::Glyph(uint8_t(text[k]));
      int x0 = (column + int(k)) * 8, y0 = row * 16;
      for (int y = 1; y < 14; ++y) {
        for (int x = 0; x < 8; ++x) {
          bool ink = glyph[y] & (0x80 >> x);
          if (machine().vga.PixelAt(x0 + x, y0 + y) != (ink ? 0 : 7)) return false;
        }
      }
    }
    return true;
  }

  // The four planes of the screen, for "nothing changed" checks.
  std::vector<uint8_t> Screen() {
    std::vector<uint8_t> bytes;
    for (int plane = 0; plane < 4; ++plane)
      for (uint32_t offset = 0; offset < 38400; ++offset)
        bytes.push_back(machine().vga.PlaneByte(plane, offset));
    return bytes;
  }

  void Touch(const fs::path& path, const std::vector<uint8_t>& bytes = {'x'}) {
    fs::create_directories(path.parent_path());
    WriteBytes(path, bytes);
  }

  graphics::Graphics g;
  ui::Input in;
  FileState state;
  ui::HitTable menuButtons;

 private:
  pc::CriticalRegistration criticalHandler_;  // last: goes before what it works on
};

}  // namespace files::testing
