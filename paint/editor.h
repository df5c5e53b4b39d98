#pragma once
// The editor: its fixed screen (tool bar, scroll bars, palette), its state, the moves of
// the picture between the plane buffers and the drawing area, the loop that calls the
// current tool, and the check that every tool polls for a change of tool or colour.
#include <array>
#include <cstdint>

#include "graphics/context.h"
#include "paint/screens.h"

namespace paint {

struct PaintState;

// The buttons of the tool bar and the scroll bars; tool t is rectangle 16 + t of the
// editor's hit table. Undo and the scroll buttons are momentary: they act once and
// hand the selection back to the last drawing tool.
enum class ToolId : uint8_t {
  Line,
  FilledBox,
  Box,
  Freehand,
  Undo,
  ScrollUp,
  ScrollDown,
  ScrollLeft,
  ScrollRight,
  Menu,
};

constexpr int kToolCount = 10;
constexpr int kPaletteButtons = 16;
constexpr int kFirstToolButton = 16;  // hit-table index of ToolId::Line
constexpr int kEditorButtonCount = kFirstToolButton + kToolCount;

constexpr int ToolButton(ToolId tool) {
  return kFirstToolButton + int(tool);
}
constexpr bool IsDrawingTool(ToolId tool) {
  return tool <= ToolId::Freehand;
}

struct EditorState {
  ToolId currentTool = ToolId::Line;
  ToolId lastTool = ToolId::Line;  // Line .. Freehand
  uint8_t currentColor = 0;        // 0..15
  uint16_t viewColumn = 0;         // 0..7, in bytes of 8 pixels
  uint16_t viewRow = 0;            // 0..56 in steps of 8 rows
};

// The picture window on the screen: x 56..639, y 0..423 (byte columns 7..79).
constexpr int16_t kDrawingLeft = 56, kDrawingTop = 0, kDrawingRight = 639, kDrawingBottom = 423;
constexpr uint16_t kViewMaxColumn = 7, kViewMaxRow = 56, kViewRowStep = 8;

// A tool handler: returns after one stroke or action, or as soon as CheckToolChange
// reports another tool. ToolTable[t] serves ToolId t for Line .. ScrollRight; Menu has
// no handler, the editor loop deals with it.
using ToolHandler = void (*)(PaintState&);
using ToolTable = std::array<ToolHandler, kToolCount - 1>;

// Draws the fixed screen and resets the editor state (colour 0, Line, view at 0, 0).
void BuildEditorFrame(PaintState& state);
// Runs the editor until the Menu button is chosen; answers where to go next (the full
// title-menu entry).
Screen OpenEditor(PaintState& state);
// Drawing area -> plane buffers at the view offsets (the checkpoint), and back.
void StoreView(PaintState& state);
void ShowView(PaintState& state);
// Polled by the tools: true when another tool was selected (the caller must return to
// the editor loop at once). Colour buttons are handled here too, through PickColor.
bool CheckToolChange(PaintState& state);
void PickColor(PaintState& state);
// The four tool icons (line, filled square, square outline, dot) in one colour, drawn
// over the old ones at the same pixels.
void DrawToolIcons(graphics::Graphics& g, uint8_t color);

}  // namespace paint
