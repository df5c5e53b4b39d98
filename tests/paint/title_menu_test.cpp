// The title menu as a user works it: Escape straight away, draw and back, sliding onto
// a button, right clicks and stray keys, and a thousand round trips to the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/primitives.h"
#include "tests/paint/palvoro_harness.h"

namespace {

using paint::testing::kDrawButton;
using paint::testing::kMenuButton;
using paint::testing::kStopButton;
using paint::testing::PalvoroScenario;

constexpr uint8_t kBackdrop = 3;  // the menu paints the drawing area over in colour 3

class TitleMenu : public PalvoroScenario {
 protected:
  // A spot of the drawing area that the title picture leaves uncovered.
  static bool MenuShown(pc::Machine& m) { return ScreenPixel(m, 60, 10) == kBackdrop; }

  // Stands in for a stroke of a drawing tool: a line straight onto the screen.
  static void DrawOnScreen(pc::Machine& m, int x1, int y1, int x2, int y2, uint8_t color) {
    graphics::Graphics g(m);
    g.shape.lineX1 = int16_t(x1), g.shape.lineY1 = int16_t(y1);
    g.shape.lineX2 = int16_t(x2), g.shape.lineY2 = int16_t(y2);
    g.shape.lineColor = color;
    graphics::DrawLine(g);
  }
};

TEST_F(TitleMenu, EscapeFirstShowsTheUntouchedBuffers) {
  bool menuFirst = false;
  int mismatches = 0, backdrop = 0;
  script.Wait(200)
      .Check([&](pc::Machine& m) { menuFirst = MenuShown(m); })
      .Escape()
      .Wait(300)
      .Check([&](pc::Machine& m) {
        for (int y = 0; y < 424; y += 7)
          for (int x = 56; x < 640; x += 5) {
            const uint8_t shown = ScreenPixel(m, x, y);
            mismatches += shown != PicturePixel(m, x - 56, y);
            backdrop += shown == kBackdrop;
          }
      });
  const auto run = Run();
  EXPECT_TRUE(run.outcome.scriptFinished);
  EXPECT_TRUE(menuFirst);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(backdrop, 0);  // what DOS handed over (zeros here), not the menu
}

TEST_F(TitleMenu, DrawThenMenuThenEscapeKeepsTheDrawing) {
  bool white = false, menuShown = false, kept = false, whiteAgain = false, cleared = false;
  script.Click(kDrawButton.x, kDrawButton.y)
      .Wait(300)
      .Check([&](pc::Machine& m) {
        white = ScreenPixel(m, 60, 10) == 15 && ScreenPixel(m, 639, 423) == 15 &&
                PicturePixel(m, 639, 479) == 15;
        DrawOnScreen(m, 100, 100, 400, 300, 4);
      })
      .Click(kMenuButton.x, kMenuButton.y)
      .Wait(300)
      .Check([&](pc::Machine& m) { menuShown = MenuShown(m); })
      .Escape()
      .Wait(300)
      .Check([&](pc::Machine& m) {
        kept = ScreenPixel(m, 100, 100) == 4 && ScreenPixel(m, 250, 200) == 4 &&
               ScreenPixel(m, 400, 300) == 4 && ScreenPixel(m, 101, 100) == 15 &&
               ScreenPixel(m, 60, 10) == 15 && PicturePixel(m, 250 - 56, 200) == 4;
      })
      // Draw again discards the picture without asking.
      .Click(kMenuButton.x, kMenuButton.y)
      .Wait(300)
      .Click(kDrawButton.x, kDrawButton.y)
      .Wait(300)
      .Check([&](pc::Machine& m) {
        whiteAgain = ScreenPixel(m, 250, 200) == 15;
        cleared = PicturePixel(m, 250 - 56, 200) == 15;
      });
  const auto run = Run();
  EXPECT_TRUE(run.outcome.scriptFinished);
  EXPECT_TRUE(white);
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(whiteAgain);
  EXPECT_TRUE(cleared);
}

TEST_F(TitleMenu, SlidingOntoAButtonActsOnReleaseWhereverThePointerIs) {
  bool sunkenWhileHeld = false, stillMenu = false, editorAfterRelease = false;
  script.Wait(200)
      .MoveTo(70, 200)  // the backdrop, no button
      .Press()
      .Wait(100)
      .MoveTo(kDrawButton.x, kDrawButton.y)
      .Wait(100)
      .Check([&](pc::Machine& m) {
        sunkenWhileHeld = ScreenPixel(m, 96, 264) == 0 && ScreenPixel(m, 195, 334) == 15;
      })
      .MoveTo(70, 200)  // off the button again, still held
      .Wait(100)
      .Check([&](pc::Machine& m) { stillMenu = MenuShown(m); })
      .Release()
      .Wait(300)
      .Check([&](pc::Machine& m) { editorAfterRelease = ScreenPixel(m, 60, 10) == 15; });
  const auto run = Run();
  EXPECT_TRUE(run.outcome.scriptFinished);
  EXPECT_TRUE(sunkenWhileHeld);
  EXPECT_TRUE(stillMenu);
  EXPECT_TRUE(editorAfterRelease);
}

TEST_F(TitleMenu, RightClicksBothButtonsAndOtherKeysDoNothing) {
  bool stillMenu = false, frameUp = false;
  script.Wait(200)
      .Click(kDrawButton.x, kDrawButton.y, pc::MouseButton::Right)
      .Click(kStopButton.x, kStopButton.y, pc::MouseButton::Right)
      .MoveTo(kStopButton.x, kStopButton.y)
      .Press(pc::MouseButton::Right)
      .Press(pc::MouseButton::Left)
      .Wait(100)
      .Release(pc::MouseButton::Left)
      .Release(pc::MouseButton::Right)
      .Type("a q")
      .KeyPress({0x1C, '\r'})
      .Wait(300)
      .Check([&](pc::Machine& m) {
        stillMenu = MenuShown(m) && PicturePixel(m, 100, 100) == 0;  // never cleared
        frameUp = ScreenPixel(m, 215, 264) == 15 && ScreenPixel(m, 314, 334) == 0;
      });
  const auto run = Run();
  EXPECT_TRUE(run.outcome.scriptFinished);  // stop was not taken
  EXPECT_TRUE(stillMenu);
  EXPECT_TRUE(frameUp);
}

// The menu and the editor hand control to each other for ever: the run must not nest.
TEST_F(TitleMenu, AThousandRoundTripsDoNotGrowTheStack) {
  constexpr int kTrips = 1000;
  std::vector<uintptr_t> depths;
  int menus = 0, editors = 0;
  script.Click(kDrawButton.x, kDrawButton.y).Wait(300);
  for (int i = 0; i < kTrips; ++i) {
    script.Click(kMenuButton.x, kMenuButton.y)
        .Wait(250)
        .Check([&](pc::Machine& m) { menus += MenuShown(m); })
        .Escape()
        .Wait(250)
        .Check([&](pc::Machine& m) {
          volatile char marker = 0;
          depths.push_back(reinterpret_cast<uintptr_t>(&marker));
          editors += ScreenPixel(m, 60, 10) == 15;
        });
  }
  const auto run = Run();
  EXPECT_TRUE(run.outcome.scriptFinished);
  EXPECT_EQ(menus, kTrips);
  EXPECT_EQ(editors, kTrips);
  ASSERT_EQ(depths.size(), size_t(kTrips));
  const auto [low, high] = std::minmax_element(depths.begin(), depths.end());
  // Sampled at the same point of every visit; one nested visit per trip would add its
  // frames a thousand times over.
  EXPECT_LT(*high - *low, 256u);
}

}  // namespace
