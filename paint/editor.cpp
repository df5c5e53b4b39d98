// The editor loop, the checkpoints between the drawing area and the plane buffers, and
// the tool and colour selection that every tool polls.
#include "paint/editor.h"

#include "graphics/plane_buffers.h"
#include "paint/paint_state.h"

namespace paint {

namespace {

// The drawing area in block-transfer units: byte columns 7..79, rows 0..423.
constexpr uint16_t kViewByteColumn = 7, kViewWidthMinus1 = 72, kViewHeightMinus1 = 423;

}  // namespace

void StoreView(PaintState& state) {
  ui::HidePointer(state.input);
  graphics::SaveBlock(state.graphics, kViewByteColumn, 0, kViewWidthMinus1, kViewHeightMinus1,
                      state.editor.viewColumn, state.editor.viewRow);
  ui::ShowPointer(state.input);
}

void ShowView(PaintState& state) {
  ui::HidePointer(state.input);
  graphics::RestoreBlock(state.graphics, kViewByteColumn, 0, kViewWidthMinus1, kViewHeightMinus1,
                         state.editor.viewColumn, state.editor.viewRow);
  ui::ShowPointer(state.input);
}

Screen OpenEditor(PaintState& state) {
  ui::Input& in = state.input;
  EditorState& editor = state.editor;
  ui::ShowPointer(in);
  ui::SelectHitTable(in, state.hits.editorButtons);
  ShowView(state);
  state.viewOnScreen = true;
  for (;;) {
    ui::FreePointer(in);
    const ToolId tool = editor.currentTool;
    // Choosing a different tool, a scroll button or Menu is the checkpoint Undo returns to.
    if (tool != editor.lastTool && tool != ToolId::Undo) StoreView(state);
    ui::FlushKeyboard(in);
    if (IsDrawingTool(tool)) editor.lastTool = tool;
    if (tool == ToolId::Menu) {
      state.viewOnScreen = false;
      ui::WaitAllReleased(in);
      return Screen::TitleMenu;
    }
    state.toolTable[size_t(tool)](state);
  }
}

bool CheckToolChange(PaintState& state) {
  ui::Input& in = state.input;
  EditorState& editor = state.editor;
  ui::FlushKeyboard(in);
  PickColor(state);
  ui::HitTest(in);
  const int16_t hit = in.CurrentTable().result;
  if (hit < kFirstToolButton) return false;
  editor.lastTool = editor.currentTool;
  if (hit == ToolButton(editor.currentTool)) return false;
  ui::DrawRaisedFrame(in, ToolButton(editor.currentTool));
  ui::DrawSunkenFrame(in, hit);
  editor.currentTool = ToolId(hit - kFirstToolButton);
  return true;
}

void PickColor(PaintState& state) {
  ui::Input& in = state.input;
  EditorState& editor = state.editor;
  ui::HitTest(in);
  const int16_t hit = in.CurrentTable().result;
  if (hit < 0 || hit >= kPaletteButtons) return;
  if (hit == editor.currentColor) return;
  ui::DrawRaisedFrame(in, editor.currentColor);
  ui::DrawSunkenFrame(in, hit);
  editor.currentColor = uint8_t(hit);
  // Colour 7 is the grey of the button faces: its icons would vanish, so they show in 0.
  const uint8_t shown = editor.currentColor == 7 ? 0 : editor.currentColor;
  ui::HidePointer(in);
  DrawToolIcons(state.graphics, shown);
  ui::ShowPointer(in);
}

}  // namespace paint
