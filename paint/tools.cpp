// The editor's ToolTable: the handlers in ToolId order.
#include "paint/tools.h"

#include "paint/tool_handlers.h"

namespace paint {

ToolTable MakeToolTable() {
  return ToolTable{
      &LineTool,         // Line
      &FilledBoxTool,    // FilledBox
      &BoxTool,          // Box
      &FreehandTool,     // Freehand
      &UndoTool,         // Undo
      &ScrollUpTool,     // ScrollUp
      &ScrollDownTool,   // ScrollDown
      &ScrollLeftTool,   // ScrollLeft
      &ScrollRightTool,  // ScrollRight
  };
}

}  // namespace paint
