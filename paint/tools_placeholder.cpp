// Stand-in handlers until the drawing tools exist: each only watches for a change of
// tool or colour, so that the editor can already be worked.
#include "paint/paint_state.h"
#include "paint/tools.h"

namespace paint {

namespace {

void WaitForToolChange(PaintState& state) {
  while (!CheckToolChange(state)) {
  }
}

}  // namespace

ToolTable MakeToolTable() {
  ToolTable table;
  table.fill(&WaitForToolChange);
  return table;
}

}  // namespace paint
