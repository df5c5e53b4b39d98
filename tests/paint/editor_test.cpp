// The editor as a user works it: picking colours (and how the icons show them), tool
// buttons taken on press, checkpoints only when another tool is chosen, keys ignored,
// and the state a visit to the menu resets.
#include "paint/editor.h"

#include <gtest/gtest.h>

#include "graphics/primitives.h"
#include "tests/paint/palvoro_harness.h"

namespace {

using paint::ToolId;
using paint::testing::kDrawButton;
using paint::testing::kMenuButton;
using paint::testing::kToolSpots;
using paint::testing::PaletteButton;
using paint::testing::PalvoroScenario;

class Editor : public PalvoroScenario {
 protected:
  // Every test starts in the editor: this click on the title menu's Draw button and the 300 wait
  // are queued before any test step, so Run() plays them first.
  Editor() { script.Click(kDrawButton.x, kDrawButton.y).Wait(300); }

  // Each click is followed by a wait of 100, so the editor has handled it before the next queued
  // step or check.
  void ClickPalette(int color) {
    script.Click(PaletteButton(color).x, PaletteButton(color).y).Wait(100);
  }
  void ClickTool(ToolId tool) {
    script.Click(kToolSpots[int(tool)].x, kToolSpots[int(tool)].y).Wait(100);
  }

  // Draws with the line primitive straight on the machine, without going through the editor, so a
  // test can mark pixels that only an editor redraw would change. Equal ends, as in
  // (20,380)-(20,380), set one pixel.
  static void Plot(pc::Machine& m, int x1, int y1, int x2, int y2, uint8_t color) {
    graphics::Graphics g(m);
    g.shape.lineX1 = int16_t(x1), g.shape.lineY1 = int16_t(y1);
    g.shape.lineX2 = int16_t(x2), g.shape.lineY2 = int16_t(y2);
    g.shape.lineColor = color;
    graphics::DrawLine(g);
  }

  // The four icons, one pixel of each, and the outline's grey inside.
  struct Icons {
    // Each field is one ScreenPixel read at a fixed spot by ReadIcons. The defaulted == compares
    // all five, so a single EXPECT_EQ checks every icon at once.
    uint8_t line, filled, outline, inside, dot;
    bool operator==(const Icons&) const = default;
  };
  static Icons ReadIcons(pc::Machine& m) {
    return {ScreenPixel(m, 20, 416), ScreenPixel(m, 20, 380), ScreenPixel(m, 5, 340),
            ScreenPixel(m, 20, 340), ScreenPixel(m, 19, 304)};
  }
  static bool Sunken(pc::Machine& m, int x1, int y1, int x2, int y2) {
    return ScreenPixel(m, x1, y1) == 0 && ScreenPixel(m, x2, y2) == 15;
  }
  static bool PaletteSunken(pc::Machine& m, int color) {
    // Palette button n is 40 pixels wide from x = 40n, over rows 442..477. For colour 4 this reads
    // (160,442) and (199,477).
    return Sunken(m, 40 * color, 442, 40 * color + 39, 477);
  }
};

TEST_F(Editor, PickedColorsShowInTheIconsExceptGreyWhichShowsBlack) {
  struct Case {
    int color;
    uint8_t shown;
  } const cases[] = {{7, 0}, {15, 15}, {4, 4}, {7, 0}};
  std::vector<Icons> icons;
  std::vector<bool> selection;
  // Starts at 0, the colour the editor starts with, so the first case also checks that button 0
  // rose when grey was picked.
  int previous = 0;
  for (const Case& c : cases) {
    ClickPalette(c.color);
    // c and previous are captured by copy because the check only runs later inside Run(), after
    // the loop has moved on.
    script.Check([&, c, previous](pc::Machine& m) {
      icons.push_back(ReadIcons(m));
      selection.push_back(PaletteSunken(m, c.color) && !PaletteSunken(m, previous));
    });
    previous = c.color;
  }
  const auto run = Run();
  ASSERT_EQ(icons.size(), std::size(cases));
  for (size_t i = 0; i < icons.size(); ++i) {
    const uint8_t s = cases[i].shown;
    // inside stays 7 for every colour: picking a colour leaves the outline icon's grey interior
    // alone.
    EXPECT_EQ(icons[i], (Icons{s, s, s, 7, s})) << "colour " << cases[i].color;
    EXPECT_TRUE(selection[i]) << "colour " << cases[i].color;
  }
}

TEST_F(Editor, TheCurrentColorRedrawsNothing) {
  uint8_t afterSame = 0, afterOther = 0;
  // Colour 9 differs from both clicked colours. It survives a click on the current colour 0, and
  // picking 2 overwrites it with 2.
  script.Check([](pc::Machine& m) { Plot(m, 20, 380, 20, 380, 9); });  // mark an icon pixel
  ClickPalette(0);                                                     // already current
  script.Check([&](pc::Machine& m) { afterSame = ScreenPixel(m, 20, 380); });
  ClickPalette(2);
  script.Check([&](pc::Machine& m) { afterOther = ScreenPixel(m, 20, 380); });
  Run();
  EXPECT_EQ(afterSame, 9);
  EXPECT_EQ(afterOther, 2);
}

TEST_F(Editor, OnlyAnotherToolTakesACheckpointAndToolButtonsActOnPress) {
  uint8_t afterColors = 0, afterSameTool = 0, whileHeld = 0;
  bool boxSunkenWhileHeld = false, lineRaisedWhileHeld = false;
  script.Check([](pc::Machine& m) { Plot(m, 100, 100, 300, 100, 4); });
  ClickPalette(0);  // the current colour
  ClickPalette(5);  // a new colour: no checkpoint either
  // The picture pixel at (200 - 56, 100) is still 15 after both colour clicks. It becomes 4 only
  // once another tool is pressed.
  script.Check([&](pc::Machine& m) { afterColors = PicturePixel(m, 200 - 56, 100); });
  ClickTool(ToolId::Line);  // the selected tool
  script.Check([&](pc::Machine& m) { afterSameTool = PicturePixel(m, 200 - 56, 100); });
  const auto box = kToolSpots[int(ToolId::Box)];
  // Press and release are separate steps with the check between them. This shows that the
  // checkpoint and the button change already happen while the button is held.
  script.MoveTo(box.x, box.y)
      .Press()
      .Wait(150)
      .Check([&](pc::Machine& m) {
        whileHeld = PicturePixel(m, 200 - 56, 100);
        boxSunkenWhileHeld = Sunken(m, 2, 324, 37, 359);
        lineRaisedWhileHeld = ScreenPixel(m, 2, 398) == 15 && ScreenPixel(m, 37, 433) == 0;
      })
      .Release()
      .Wait(100);
  Run();
  EXPECT_EQ(afterColors, 15);
  EXPECT_EQ(afterSameTool, 15);
  EXPECT_EQ(whileHeld, 4);
  EXPECT_TRUE(boxSunkenWhileHeld);
  EXPECT_TRUE(lineRaisedWhileHeld);
}

TEST_F(Editor, KeysAreDiscarded) {
  // Starts at 99, so the check fails if the queued check never ran.
  size_t pending = 99;
  bool unchanged = false;
  script.Type("hallo").KeyPress({0x01, 0x1B}).Wait(300).Check([&](pc::Machine& m) {
    pending = m.keyboard.Pending();
    // A white pixel at (60,10) and a still-pressed palette 0 mean the typed keys drew nothing and
    // Escape did not leave the editor.
    unchanged = ScreenPixel(m, 60, 10) == 15 && PaletteSunken(m, 0);
  });
  const auto run = Run();
  EXPECT_TRUE(run.outcome.scriptFinished);
  EXPECT_EQ(pending, 0u);
  EXPECT_TRUE(unchanged);  // Escape does nothing here either
}

TEST_F(Editor, AVisitToTheMenuResetsColorAndToolButKeepsThePicture) {
  bool reset = false, kept = false;
  script.Check([](pc::Machine& m) { Plot(m, 300, 50, 300, 150, 12); });
  ClickPalette(12);
  ClickTool(ToolId::FilledBox);
  script.Click(kMenuButton.x, kMenuButton.y)
      .Wait(300)
      .Escape()
      .Wait(300)
      .Check([&](pc::Machine& m) {
        // Reset means palette 0 is pressed and 12 is not, the Line button at rows 398..433 is
        // pressed and the one at 361..396 is not, and the icons are black.
        reset = PaletteSunken(m, 0) && !PaletteSunken(m, 12) && Sunken(m, 2, 398, 37, 433) &&
                !Sunken(m, 2, 361, 37, 396) && ReadIcons(m) == Icons{0, 0, 0, 7, 0};
        // (300,100) lies on the line plotted in colour 12, so the picture outlived the menu visit.
        kept = ScreenPixel(m, 300, 100) == 12;
      });
  Run();
  EXPECT_TRUE(reset);
  EXPECT_TRUE(kept);
}

}  // namespace
