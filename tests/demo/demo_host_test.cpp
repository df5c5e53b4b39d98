// The demo program under the script host, checked on its screen.
#include <gtest/gtest.h>

#include "pc/hosts/script_host.h"
#include "pc/vga/screen_image.h"
#include "tests/demo/demo_program.h"

namespace {

constexpr int kPanelX = (demo::kPanelLeft + demo::kPanelRight) / 2;
constexpr int kPanelY = (demo::kPanelTop + demo::kPanelBottom) / 2;

TEST(DemoUnderScript, ClicksRecolorThePanelAndAKeyEndsIt) {
  pc::Machine machine;
  pc::ScriptHost script;
  int checks = 0;
  auto panelIs = [&](int clicks) {
    return [&, clicks](pc::Machine& m) {
      ++checks;
      EXPECT_TRUE(m.mouse.PointerVisible());
      EXPECT_EQ(m.vga.PixelAt(demo::kPanelLeft, demo::kPanelTop), demo::PanelColor(clicks));
      EXPECT_EQ(m.vga.PixelAt(demo::kPanelRight, demo::kPanelBottom), demo::PanelColor(clicks));
      EXPECT_EQ(m.vga.PixelAt(demo::kPanelLeft - 1, demo::kPanelTop), demo::kBackground);
      EXPECT_EQ(m.vga.PixelAt(demo::kPanelRight + 1, demo::kPanelBottom), demo::kBackground);
      for (int c = 0; c < 16; ++c) EXPECT_EQ(m.vga.PixelAt(c * 40 + 20, demo::kStripTop), c);
      // The frame shows the panel in its default palette colour; the pointer is not in it.
      pc::ScreenImage frame = pc::ComposeFrame(m.vga);
      pc::ScreenImage again = pc::ComposeFrame(m.vga);
      ASSERT_EQ(frame.width, 640);
      ASSERT_EQ(frame.height, 480);
      EXPECT_EQ(frame.pixels, again.pixels);
      EXPECT_NE(frame.pixels[size_t(kPanelY) * 640 + kPanelX],
                frame.pixels[size_t(demo::kPanelTop - 1) * 640 + kPanelX]);
    };
  };
  script.Wait(200).Check(panelIs(0));
  script.Click(kPanelX, kPanelY).Check(panelIs(1));
  script.Click(20, 20).Wait(100).Check(panelIs(2));
  // Pressed but not yet released: the panel waits for the release.
  script.MoveTo(kPanelX, kPanelY).Press().Wait(100).Check(panelIs(2)).Release().Wait(100);
  script.Check(panelIs(3));
  script.Type("x");
  pc::RunOutcome outcome = pc::RunScripted(machine, script, demo::DemoProgram);
  EXPECT_EQ(checks, 5);
  EXPECT_TRUE(outcome.terminated);
  EXPECT_EQ(outcome.returnCode, 0);
  EXPECT_EQ(machine.video.CurrentMode(), 0x03);
  EXPECT_EQ(machine.vga.TextByte(0), 'D');
  EXPECT_EQ(script.Console(), "Demo ended.\r\n");  // copied to the terminal by the window host
}

TEST(DemoUnderScript, WithoutInputItSitsUntilTheScriptEnds) {
  pc::Machine machine;
  pc::ScriptHost script;
  script.IdleLimit(500);
  pc::RunOutcome outcome = pc::RunScripted(machine, script, demo::DemoProgram);
  EXPECT_TRUE(outcome.scriptFinished);
  EXPECT_FALSE(outcome.terminated);
  EXPECT_EQ(machine.vga.PixelAt(kPanelX, kPanelY), demo::PanelColor(0));
}

}  // namespace
