#pragma once
// palvoro's icon for its window: the artwork's application icon at 64 x 64, the same
// pixels as the 64 x 64 icon the package installs. RGBA bytes in memory order, row by row.
// Generated at build time (tools/art_icon); only the window build has it.
#include <cstdint>

namespace paint {

extern const int kWindowIconSize;
extern const uint32_t kWindowIconPixels[];

}  // namespace paint
