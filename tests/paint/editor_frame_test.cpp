// The editor's fixed screen, pixel by pixel where it matters: palette buttons and
// swatches, tool frames with Line and colour 0 selected, the tool icons, the pictures
// under the frames, and the four arrow glyphs with the pixels their fill leaves grey.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/primitives.h"
#include "paint/editor.h"
#include "paint/paint_state.h"
#include "pc/machine.h"
#include "tests/support/screen_region.h"

namespace {

class EditorFrameTest : public ::testing::Test {
 protected:
  EditorFrameTest() {
    machine.video.SetMode(0x12);
    graphics::SetFillLimits(state.graphics, 0, 0, 636, 479);
    paint::BuildEditorFrame(state);
  }

  uint8_t Pixel(int x, int y) const { return machine.vga.PixelAt(x, y); }

  std::vector<std::string> Region(int x1, int y1, int x2, int y2) const {
    return pvtest::ScreenRegion(machine.vga, x1, y1, x2, y2);
  }

  pc::Machine machine;
  paint::PaintState state{machine};
};

TEST_F(EditorFrameTest, PaletteButtonsAndSwatches) {
  for (int i = 0; i < 16; ++i) {
    const int x = 40 * i;
    SCOPED_TRACE(i);
    EXPECT_EQ(Pixel(x + 20, 460), i);   // swatch interior
    EXPECT_EQ(Pixel(x + 20, 446), 0);   // swatch: sunken, dark top
    EXPECT_EQ(Pixel(x + 5, 460), 0);    // and dark left
    EXPECT_EQ(Pixel(x + 20, 473), 15);  // light bottom
    EXPECT_EQ(Pixel(x + 34, 460), 15);  // light right
    EXPECT_EQ(Pixel(x + 3, 460), 7);    // button face between frame and swatch
    // The raised box of each button reaches row 478; colour 0, selected, has its
    // button rectangle (down to row 477) framed sunken over it.
    const bool selected = i == 0;
    EXPECT_EQ(Pixel(x + 20, 442), selected ? 0 : 15);
    EXPECT_EQ(Pixel(x, 460), selected ? 0 : 15);
    EXPECT_EQ(Pixel(x + 20, 477), selected ? 15 : 7);
    EXPECT_EQ(Pixel(x + 39, 460), selected ? 15 : 0);
    EXPECT_EQ(Pixel(x + 20, 478), 0);
    const ui::HitRect r = state.hits.editorButtons.rects[size_t(i)];
    EXPECT_EQ(r.x1, x);
    EXPECT_EQ(r.y1, 442);
    EXPECT_EQ(r.x2, x + 39);
    EXPECT_EQ(r.y2, 477);
  }
  EXPECT_EQ(Pixel(0, 440), 15);  // palette panel, raised
  EXPECT_EQ(Pixel(320, 479), 0);
  EXPECT_EQ(Pixel(320, 441), 7);
  EXPECT_EQ(Pixel(100, 424), 15);  // horizontal scroll bar, raised
  EXPECT_EQ(Pixel(100, 439), 0);
  EXPECT_EQ(Pixel(100, 431), 7);
}

TEST_F(EditorFrameTest, ToolFramesShowLineSelected) {
  for (int b = paint::kFirstToolButton; b < paint::kEditorButtonCount; ++b) {
    const ui::HitRect r = state.hits.editorButtons.rects[size_t(b)];
    const bool sunken = b == paint::ToolButton(paint::ToolId::Line);
    SCOPED_TRACE(b);
    EXPECT_EQ(Pixel(r.x1, r.y1), sunken ? 0 : 15);
    EXPECT_EQ(Pixel(r.x1 + 1, r.y1), sunken ? 0 : 15);
    EXPECT_EQ(Pixel(r.x2, r.y2), sunken ? 15 : 0);
    EXPECT_EQ(Pixel(r.x2, r.y2 - 1), sunken ? 15 : 0);
  }
  // Tool bar and vertical scroll bar, raised.
  EXPECT_EQ(Pixel(0, 200), 15);
  EXPECT_EQ(Pixel(39, 200), 0);
  EXPECT_EQ(Pixel(40, 200), 15);
  EXPECT_EQ(Pixel(55, 200), 0);
  EXPECT_EQ(Pixel(47, 200), 7);
}

TEST_F(EditorFrameTest, ToolIconsInBlack) {
  for (int k = 0; k <= 31; ++k) EXPECT_EQ(Pixel(4 + k, 400 + k), 0) << k;  // the diagonal
  EXPECT_EQ(Pixel(5, 431), 7);
  for (int y = 364; y <= 393; ++y)
    for (int x = 5; x <= 34; ++x) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;  // filled square
  EXPECT_EQ(Pixel(4, 380), 7);
  EXPECT_EQ(Pixel(35, 380), 7);
  // The outline: edges in 0, the inside grey.
  EXPECT_EQ(Pixel(5, 340), 0);
  EXPECT_EQ(Pixel(34, 340), 0);
  EXPECT_EQ(Pixel(20, 327), 0);
  EXPECT_EQ(Pixel(20, 356), 0);
  EXPECT_EQ(Pixel(20, 340), 7);
  EXPECT_EQ(Region(17, 302, 22, 307), (std::vector<std::string>{
                                          "777777",
                                          "700007",
                                          "700007",
                                          "700007",
                                          "700007",
                                          "777777",
                                      }));
}

TEST_F(EditorFrameTest, PicturesLieUnderTheirFrames) {
  // Menu (rectangle 25) is framed over the painter; the painter keeps the tool bar's
  // light left edge.
  EXPECT_EQ(Pixel(1, 1), 15);
  EXPECT_EQ(Pixel(38, 34), 0);
  EXPECT_EQ(Pixel(0, 20), 15);
  // Freehand's frame (rectangle 19) crosses the tombstone's last two rows.
  EXPECT_EQ(Pixel(20, 287), 15);
  EXPECT_EQ(Pixel(2, 288), 15);
  EXPECT_EQ(Pixel(37, 288), 0);
  // Undo's own frame (rectangle 20) over the tombstone's top.
  EXPECT_EQ(Pixel(20, 249), 15);
  EXPECT_EQ(Pixel(37, 260), 0);
}

TEST_F(EditorFrameTest, ArrowGlyphs) {
  // Each scroll button with a pixel of its surroundings. The fill runs one span per row
  // from the seed's column, so a few pixels inside the outlines keep the button's grey.
  EXPECT_EQ(Region(41, 1, 55, 14), (std::vector<std::string>{
                                       "777777777777770",
                                       "7FFFFFFFFFFFF00",
                                       "7F7777777777700",
                                       "7F7777777777700",
                                       "7F7777777777700",
                                       "7F7777707777700",
                                       "7F7777070777700",
                                       "7F7770000077700",
                                       "7F7700000007700",
                                       "7F7000000000700",
                                       "7F0000000000000",
                                       "7F7777777777700",
                                       "700000000000000",
                                       "777777777777770",
                                   }));
  EXPECT_EQ(Region(41, 410, 55, 423), (std::vector<std::string>{
                                          "777777777777770",
                                          "7FFFFFFFFFFFF00",
                                          "7F7777777777700",
                                          "7F0000000000000",
                                          "7F7000000000700",
                                          "7F7700000007700",
                                          "7F7770000077700",
                                          "7F7777070777700",
                                          "7F7777707777700",
                                          "7F7777777777700",
                                          "7F7777777777700",
                                          "7F7777777777700",
                                          "700000000000000",
                                          "000000000000000",
                                      }));
  EXPECT_EQ(Region(41, 425, 55, 439), (std::vector<std::string>{
                                          "777777777777777",
                                          "7FFFFFFFFFFFF07",
                                          "7F7777777707707",
                                          "7F7777777007707",
                                          "7F7777770007707",
                                          "7F7777700007707",
                                          "7F7777000007707",
                                          "7F7770000007707",
                                          "7F7777000007707",
                                          "7F7777700007707",
                                          "7F7777770007707",
                                          "7F7777777007707",
                                          "7F7777777707707",
                                          "700000000000007",
                                          "000000000000000",
                                      }));
  EXPECT_EQ(Region(625, 425, 639, 439), (std::vector<std::string>{
                                            "777777777777770",
                                            "7FFFFFFFFFFF070",
                                            "7F7770777777070",
                                            "7F7770077777070",
                                            "7F7770707777070",
                                            "7F7770000777070",
                                            "7F7770000077070",
                                            "7F7770000007070",
                                            "7F7770000077070",
                                            "7F7770000777070",
                                            "7F7770707777070",
                                            "7F7770077777070",
                                            "7F7770777777070",
                                            "700000000000070",
                                            "000000000000000",
                                        }));
}

TEST_F(EditorFrameTest, ResetsTheEditorState) {
  state.editor = {paint::ToolId::Box, paint::ToolId::Freehand, 9, 5, 40};
  paint::BuildEditorFrame(state);
  EXPECT_EQ(state.editor.currentTool, paint::ToolId::Line);
  EXPECT_EQ(state.editor.currentColor, 0);
  EXPECT_EQ(state.editor.viewColumn, 0);
  EXPECT_EQ(state.editor.viewRow, 0);
  EXPECT_EQ(state.editor.lastTool, paint::ToolId::Freehand);  // not reset
  EXPECT_EQ(&state.input.CurrentTable(), &state.hits.editorButtons);
}

}  // namespace
