// The input layer: what counts as a press, which rectangle a hit test reports, the
// frames' exact pixels, pointer nesting and range, and keys thrown away while waiting.
#include "ui/input.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "graphics/primitives.h"
#include "hosts/script/script_host.h"
#include "pc/machine.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() : g(machine), in(g) {
    machine.video.SetMode(0x12);
    ui::ResetMouse(in);
  }

  void Mouse(int x, int y, uint16_t buttons) {
    machine.mouse.HostMove(x, y);
    machine.mouse.HostButtons(buttons);
  }

  uint8_t Pixel(int x, int y) { return machine.vga.PixelAt(x, y); }

  void FillScreen(uint8_t color) {
    g.shape.boxX1 = 0, g.shape.boxY1 = 0, g.shape.boxX2 = 639, g.shape.boxY2 = 479;
    g.shape.fillColor = g.shape.lineColor = g.shape.shadeColor = color;
    graphics::DrawBox(g);
  }

  pc::Machine machine;
  graphics::Graphics g;
  ui::Input in;
};

TEST_F(InputTest, HitTestReportsTheFirstRectangleUnderTheLeftButtonAlone) {
  // Rectangle 1 overlaps rectangle 0 at 20..30; rectangle 2 lies inside rectangle 1.
  ui::HitTable table{99, {{10, 10, 30, 30}, {20, 20, 60, 60}, {40, 40, 50, 50}}};
  ui::SelectHitTable(in, table);
  struct Case {
    int x, y;
    uint16_t buttons;
    int16_t expected;
  } const cases[] = {
      {10, 10, 1, 0},   // inclusive top left corner
      {30, 30, 1, 0},   // inclusive bottom right corner, overlap: the first wins
      {31, 30, 1, 1},   // just right of rectangle 0, inside rectangle 1
      {45, 45, 1, 1},   // inside 2 as well, but 1 comes first
      {61, 61, 1, -1},  // outside everything
      {9, 10, 1, -1},   // one pixel left of rectangle 0
      {15, 15, 2, -1},  // right button alone
      {15, 15, 3, -1},  // left and right together
      {15, 15, 5, -1},  // left and middle together
      {15, 15, 0, -1},  // nothing down
  };
  for (const Case& c : cases) {
    Mouse(c.x, c.y, c.buttons);
    table.result = 77;
    ui::HitTest(in);
    EXPECT_EQ(table.result, c.expected) << c.x << "," << c.y << " buttons " << c.buttons;
  }
}

// Before any table is chosen there is no current table to test or to frame: each of the
// operations that work on it refuses, and draws nothing.
TEST_F(InputTest, WithoutASelectedTableTheTableOperationsRefuse) {
  const std::pair<const char*, void (*)(ui::Input&)> operations[] = {
      {"HitTest", [](ui::Input& i) { ui::HitTest(i); }},
      {"DrawRaisedFrame", [](ui::Input& i) { ui::DrawRaisedFrame(i, 0); }},
      {"DrawSunkenFrame", [](ui::Input& i) { ui::DrawSunkenFrame(i, 0); }},
  };
  FillScreen(7);
  Mouse(50, 50, 1);
  for (const auto& [name, operation] : operations) {
    EXPECT_THROW(operation(in), std::logic_error) << name;
    EXPECT_EQ(Pixel(0, 0), 7) << name;
  }
}

TEST_F(InputTest, HitTestUsesTheCurrentTable) {
  ui::HitTable first{-1, {{0, 0, 99, 99}}};
  ui::HitTable second{-1, {{200, 200, 210, 210}, {0, 0, 99, 99}}};
  ui::SelectHitTable(in, first);
  ui::SelectHitTable(in, second);
  Mouse(50, 50, 1);
  ui::HitTest(in);
  EXPECT_EQ(second.result, 1);
  EXPECT_EQ(first.result, -1);  // untouched
}

TEST_F(InputTest, FramesDrawOnlyTheBorderWithLightAndDarkEdges) {
  ui::HitTable table{-1, {{100, 50, 140, 80}}};
  ui::SelectHitTable(in, table);
  struct Case {
    bool raised;
    uint8_t light, dark;
  } const cases[] = {{true, 15, 0}, {false, 0, 15}};
  for (const Case& c : cases) {
    FillScreen(5);
    c.raised ? ui::DrawRaisedFrame(in, 0) : ui::DrawSunkenFrame(in, 0);
    for (int x = 100; x <= 139; ++x) EXPECT_EQ(Pixel(x, 50), c.light) << x;
    for (int y = 50; y <= 79; ++y) EXPECT_EQ(Pixel(100, y), c.light) << y;
    // Bottom and right come last: they own the two corners they share with the others.
    for (int x = 101; x <= 140; ++x) EXPECT_EQ(Pixel(x, 80), c.dark) << x;
    for (int y = 51; y <= 80; ++y) EXPECT_EQ(Pixel(140, y), c.dark) << y;
    EXPECT_EQ(Pixel(140, 50), c.dark);
    EXPECT_EQ(Pixel(100, 80), c.dark);
    // Nothing inside or outside changes.
    for (int y = 49; y <= 81; ++y)
      for (int x = 99; x <= 141; ++x) {
        const bool border = x == 100 || x == 140 || y == 50 || y == 80;
        const bool outside = x < 100 || x > 140 || y < 50 || y > 80;
        if (!border || outside) {
          EXPECT_EQ(Pixel(x, y), 5) << x << "," << y;
        }
      }
  }
}

TEST_F(InputTest, FramesNestInsideAHiddenStretch) {
  ui::HitTable table{-1, {{0, 0, 10, 10}}};
  ui::SelectHitTable(in, table);
  ui::ShowPointer(in);
  ASSERT_TRUE(machine.mouse.PointerVisible());
  ui::DrawRaisedFrame(in, 0);
  EXPECT_TRUE(machine.mouse.PointerVisible());
  ui::HidePointer(in);
  ui::DrawSunkenFrame(in, 0);
  EXPECT_FALSE(machine.mouse.PointerVisible());  // the frame's show only undid its own hide
  ui::ShowPointer(in);
  ui::ShowPointer(in);  // a show on a visible pointer changes nothing
  EXPECT_TRUE(machine.mouse.PointerVisible());
  ui::HidePointer(in);
  ui::HidePointer(in);
  ui::ShowPointer(in);
  EXPECT_FALSE(machine.mouse.PointerVisible());  // two hides need two shows
}

TEST_F(InputTest, ConfineKeepsThePointerInTheDrawingAreaAndFreeReleasesIt) {
  ui::ConfinePointer(in);
  struct Case {
    int x, y, expectedX, expectedY;
  } const confined[] = {{0, 479, 56, 423}, {639, 0, 639, 0}, {300, 200, 300, 200}};
  for (const Case& c : confined) {
    Mouse(c.x, c.y, 0);
    const pc::MouseState s = ui::ReadMouse(in);
    EXPECT_EQ(s.x, c.expectedX);
    EXPECT_EQ(s.y, c.expectedY);
    EXPECT_TRUE(ui::InDrawingArea(s.x, s.y));
  }
  ui::FreePointer(in);
  Mouse(0, 479, 0);
  const pc::MouseState s = ui::ReadMouse(in);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 479);
}

TEST(InDrawingArea, LeftAndBottomEdges) {
  struct Case {
    int16_t x, y;
    bool inside;
  } const cases[] = {{56, 0, true},   {55, 0, false},  {639, 423, true}, {56, 424, false},
                     {300, -1, true}, {-5, 10, false}, {700, 10, true},  {100, 479, false}};
  for (const Case& c : cases) EXPECT_EQ(ui::InDrawingArea(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST_F(InputTest, LeftButtonHeldFlushesKeysAndWantsTheLeftButtonAlone) {
  const std::pair<uint16_t, bool> cases[] = {
      {1, true}, {0, false}, {2, false}, {3, false}, {4, false}};
  for (auto [buttons, held] : cases) {
    machine.keyboard.Push({0x1E, 'a'});
    machine.keyboard.Push({0x01, 0x1B});
    Mouse(300, 300, buttons);
    EXPECT_EQ(ui::LeftButtonHeld(in), held) << buttons;
    EXPECT_EQ(machine.keyboard.Pending(), 0u);
  }
}

TEST(WaitAllReleased, WaitsUntilNoButtonIsDown) {
  pc::Machine machine;
  graphics::Graphics g(machine);
  ui::Input in(g);
  pc::ScriptHost script;
  // Left down, then the right joins, the left goes, and only then the right goes too.
  script.MoveTo(100, 100)
      .Press(pc::MouseButton::Left)
      .Wait(100)
      .Press(pc::MouseButton::Right)
      .Wait(100)
      .Release(pc::MouseButton::Left)
      .Wait(100)
      .Release(pc::MouseButton::Right);
  uint64_t returnedAt = 0;
  pc::RunScripted(machine, script, [&](pc::Machine& m) {
    ui::ResetMouse(in);
    while (m.mouse.Buttons() == 0) m.mouse.GetState();  // let the press arrive
    ui::WaitAllReleased(in);
    returnedAt = m.clock.Now();
    EXPECT_EQ(m.mouse.Buttons(), 0);
  });
  EXPECT_GE(returnedAt, pc::Milliseconds(300));
}

// The wait ends when the left button is no longer down alone: released, or joined by the
// right one. Keys typed while it waits are thrown away.
TEST(WaitForRelease, EndsWhenTheLeftButtonIsNoLongerDownAlone) {
  for (const bool rightJoins : {false, true}) {
    SCOPED_TRACE(rightJoins ? "the right button joins" : "the left button is released");
    pc::Machine machine;
    graphics::Graphics g(machine);
    ui::Input in(g);
    pc::ScriptHost script;
    script.MoveTo(100, 100).Press(pc::MouseButton::Left).Wait(100).Type("ab").Wait(100);
    if (rightJoins)
      script.Press(pc::MouseButton::Right);
    else
      script.Release(pc::MouseButton::Left);
    uint64_t returnedAt = 0;
    size_t keysLeft = 99;
    pc::RunScripted(machine, script, [&](pc::Machine& m) {
      ui::ResetMouse(in);
      while (m.mouse.Buttons() == 0) m.mouse.GetState();  // let the press arrive
      ui::WaitForRelease(in);
      returnedAt = m.clock.Now();
      keysLeft = m.keyboard.Pending();
    });
    EXPECT_GE(returnedAt, pc::Milliseconds(200) + pc::ScriptHost::kTypingInterval);
    EXPECT_LT(returnedAt, pc::Milliseconds(300));
    EXPECT_EQ(keysLeft, 0u);
  }
}

}  // namespace
