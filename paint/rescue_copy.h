#pragma once
// The picture kept on the way out when the run ends without anyone to ask (a signal):
// the whole 640 x 480 picture as a normal ILBM file under a name of its own in the root
// of drive C:, where the load action's *.LBM list shows it.
#include <string>

#include "paint/paint_state.h"

namespace paint {

// Takes the view on the screen into the plane buffers first when the editor shows it,
// without a rubber band that is on the screen: the picture as it was before the drag.
// Never replaces a file: the first of REDDING1.LBM ... REDDIN99.LBM that does not exist,
// made with create-new.
// Returns the DOS path written (C:\REDDING1.LBM), or empty when no copy could be made;
// a disk error fails quietly through whatever critical-error handler is installed.
std::string WriteRescueCopy(PaintState& state);

}  // namespace paint
