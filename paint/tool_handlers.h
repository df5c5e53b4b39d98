#pragma once
// The handlers of the editor's tools, one per ToolId from Line to ScrollRight. The
// editor loop calls them through the ToolTable; each returns after one stroke or action,
// or as soon as CheckToolChange reports another tool.
namespace paint {

struct PaintState;

// Rubber-band tools: one stroke per call, from the press to the release.
void LineTool(PaintState& state);
void FilledBoxTool(PaintState& state);
void BoxTool(PaintState& state);
// The pen: any number of strokes per call, until another tool is chosen.
void FreehandTool(PaintState& state);
// Momentary buttons: act once, then hand the selection back to the last drawing tool.
void UndoTool(PaintState& state);
void ScrollUpTool(PaintState& state);
void ScrollDownTool(PaintState& state);
void ScrollLeftTool(PaintState& state);
void ScrollRightTool(PaintState& state);

}  // namespace paint
