// Whole-screen golden pictures of the title menu and the editor, reviewed by eye. Run with
// PV_UPDATE_GOLDEN=1 to write them anew after a deliberate change; a mismatch leaves the
// actual screen beside the test binary for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hosts/realtime/png_file.h"
#include "pc/vga/screen_image.h"
#include "tests/paint/palvoro_harness.h"

namespace {

using paint::testing::kDrawButton;
using paint::testing::PalvoroScenario;

class Golden : public PalvoroScenario {
 protected:
  // Compares the screen as composed for display with the golden picture `name`.
  static void Compare(pc::Machine& m, const std::string& name, std::string& failure) {
    const pc::ScreenImage actual = pc::ComposeFrame(m.vga);
    const std::string golden = std::string(PV_SOURCE_DIR) + "/tests/paint/golden/" + name;
    const char* update = std::getenv("PV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
      pc::Result<void, std::string> written = pc::WritePng(actual, golden);
      if (!written.ok()) failure = written.error();
      return;
    }
    pc::Result<pc::ScreenImage, std::string> read = pc::ReadPng(golden);
    if (!read.ok()) {
      failure = "cannot read " + golden + ": " + read.error();
      return;
    }
    const pc::ScreenImage& expected = read.value();
    if (expected.width != actual.width || expected.height != actual.height) {
      failure = name + ": size differs";
    } else {
      int differing = 0;
      for (size_t i = 0; i < actual.pixels.size(); ++i)
        differing += actual.pixels[i] != expected.pixels[i];
      if (differing == 0) return;
      failure = name + ": " + std::to_string(differing) + " pixels differ";
    }
    const std::string saved = std::string(PV_BINARY_DIR) + "/actual_" + name;
    pc::Result<void, std::string> kept = pc::WritePng(actual, saved);
    failure += kept.ok() ? " (actual screen in " + saved + ")" : " (" + kept.error() + ")";
  }
};

TEST_F(Golden, TitleMenu) {
  std::string failure = "never compared";
  script.Wait(300).Check([&](pc::Machine& m) {
    failure.clear();
    Compare(m, "title_menu.png", failure);
  });
  Run();
  EXPECT_EQ(failure, "");
}

TEST_F(Golden, EditorAfterDraw) {
  std::string failure = "never compared";
  script.Click(kDrawButton.x, kDrawButton.y).Wait(300).Check([&](pc::Machine& m) {
    failure.clear();
    Compare(m, "editor.png", failure);
  });
  Run();
  EXPECT_EQ(failure, "");
}

}  // namespace
