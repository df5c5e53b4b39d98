#pragma once
// The drawing tools' handlers, gathered into the editor's ToolTable. Each tool lives in
// its own file; this one function puts them in ToolId order.
#include "paint/editor.h"

namespace paint {

ToolTable MakeToolTable();

}  // namespace paint
