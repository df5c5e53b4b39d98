#pragma once
// Where the program goes next. The title menu and the editor hand control to each other
// without ever returning; the run loop asks each screen for its successor instead, so
// that no visit leaves a frame on the stack.
namespace paint {

enum class Screen {
  TitleMenu,  // the full entry: editor frame, title face, menu loop
  TitleFace,  // the title face and the menu loop on the frame already drawn
  Editor,     // OpenEditor on the picture in the plane buffers
  Load,       // the load action
  Save,       // the save action
  Exit,       // restore DOS state, credits banner, terminate
};

}  // namespace paint
