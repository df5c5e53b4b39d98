#include "paint/file_actions.h"

namespace paint {

// Until the file dialogs exist the diskette buttons lead back to the menu.
Screen RunLoadAction(PaintState&) { return Screen::TitleFace; }
Screen RunSaveAction(PaintState&) { return Screen::TitleFace; }

}  // namespace paint
