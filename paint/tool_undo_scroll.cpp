// The momentary buttons: Undo and the four scroll arrows. Each acts once and hands the
// selection back to the drawing tool that was in use, shown sunken again.
#include "paint/paint_state.h"
#include "paint/tool_handlers.h"

namespace paint {

namespace {

// Back to the drawing tool that was in use, shown selected.
void ReselectLastTool(PaintState& state) {
  EditorState& editor = state.editor;
  editor.currentTool = editor.lastTool;
  ui::DrawSunkenFrame(state.input, ToolButton(editor.lastTool));
}

// One scroll button: which offset it moves, by how much per step, and the offset at
// which it stops. Each axis has eight positions; the largest offsets show the picture's
// right and bottom edges exactly.
struct ScrollMove {
  ToolId tool;
  uint16_t EditorState::*offset;
  int step;
  uint16_t limit;
};

constexpr ScrollMove kScrollMoves[] = {
    {ToolId::ScrollUp, &EditorState::viewRow, -int(kViewRowStep), 0},
    {ToolId::ScrollDown, &EditorState::viewRow, int(kViewRowStep), kViewMaxRow},
    {ToolId::ScrollLeft, &EditorState::viewColumn, -1, 0},
    {ToolId::ScrollRight, &EditorState::viewColumn, 1, kViewMaxColumn},
};

static_assert(kScrollMoves[0].tool == ToolId::ScrollUp &&
                  kScrollMoves[3].tool == ToolId::ScrollRight,
              "kScrollMoves is indexed by ToolId");

bool CanMove(const EditorState& editor, const ScrollMove& move) {
  const uint16_t offset = editor.*move.offset;
  return move.step < 0 ? offset > move.limit : offset < move.limit;
}

// No delay between steps: held, the view moves as fast as the window redraws, up to the
// limit; a short click moves one step.
void Scroll(PaintState& state, const ScrollMove& move) {
  EditorState& editor = state.editor;
  if (CanMove(editor, move)) {
    StoreView(state);  // nothing drawn in the window is lost
    while (CanMove(editor, move)) {
      editor.*move.offset = uint16_t(editor.*move.offset + move.step);
      ShowView(state);
      if (!ui::LeftButtonHeld(state.input)) break;
    }
  }
  ui::WaitForRelease(state.input);
  ReselectLastTool(state);
  ui::DrawRaisedFrame(state.input, ToolButton(move.tool));
}

const ScrollMove& ScrollMoveOf(ToolId tool) {
  return kScrollMoves[int(tool) - int(ToolId::ScrollUp)];
}

}  // namespace

// Shows the picture as stored at the last checkpoint; takes none itself, so pressing it
// twice shows the same checkpoint twice.
void UndoTool(PaintState& state) {
  ui::WaitForRelease(state.input);
  ShowView(state);
  ui::DrawRaisedFrame(state.input, ToolButton(ToolId::Undo));
  ReselectLastTool(state);
}

void ScrollUpTool(PaintState& state) {
  Scroll(state, ScrollMoveOf(ToolId::ScrollUp));
}
void ScrollDownTool(PaintState& state) {
  Scroll(state, ScrollMoveOf(ToolId::ScrollDown));
}
void ScrollLeftTool(PaintState& state) {
  Scroll(state, ScrollMoveOf(ToolId::ScrollLeft));
}
void ScrollRightTool(PaintState& state) {
  Scroll(state, ScrollMoveOf(ToolId::ScrollRight));
}

}  // namespace paint
