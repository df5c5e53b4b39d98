#include "paint/paint_state.h"

#include "paint/tools.h"

namespace paint {

namespace {

// Inclusive pixel rectangles of the title picture's button faces.
constexpr ui::HitRect kMenuButtonRects[] = {
    {96, 264, 195, 334},   // draw: a painter
    {215, 264, 314, 334},  // stop: a stop sign
    {341, 264, 440, 334},  // load: a diskette, the arrow pointing away from it
    {460, 264, 559, 334},  // save: a diskette, the arrow pointing into it
};

// The tool bar and scroll-bar buttons in ToolId order (rectangles 16..25).
constexpr ui::HitRect kToolButtonRects[kToolCount] = {
    {2, 398, 37, 433},     // Line
    {2, 361, 37, 396},     // FilledBox
    {2, 324, 37, 359},     // Box
    {2, 287, 37, 322},     // Freehand
    {2, 249, 37, 284},     // Undo
    {42, 2, 54, 13},       // ScrollUp
    {42, 411, 54, 422},    // ScrollDown
    {42, 426, 54, 438},    // ScrollLeft
    {626, 426, 637, 438},  // ScrollRight
    {1, 1, 38, 34},        // Menu
};

}  // namespace

HitTables::HitTables() {
  menuButtons.rects.assign(std::begin(kMenuButtonRects), std::end(kMenuButtonRects));
  // The palette rectangles are written while the palette is drawn.
  editorButtons.rects.resize(kEditorButtonCount);
  for (int t = 0; t < kToolCount; ++t)
    editorButtons.rects[size_t(kFirstToolButton + t)] = kToolButtonRects[t];
}

PaintState::PaintState(pc::Machine& m)
    : machine(m), graphics(m), input(graphics), toolTable(MakeToolTable()) {}

}  // namespace paint
