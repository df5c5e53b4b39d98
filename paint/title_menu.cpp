// The title menu and its loop.
#include "paint/title_menu.h"

#include "artwork/artwork.h"
#include "graphics/plane_buffers.h"
#include "graphics/plane_picture.h"
#include "graphics/primitives.h"
#include "paint/discard_notice.h"
#include "paint/editor.h"

namespace paint {

namespace {

// Colour that paints the whole drawing area before the title picture is placed on it, hiding the
// picture behind the menu.
constexpr uint8_t kBackdropColor = 3;
// Draw clears the whole picture to colour 15: every plane byte FFh.
constexpr uint8_t kWhitePlaneByte = 0xFF;
// One plane of the 640 x 480 picture: 640 / 8 = 80 bytes per row, times 480 rows gives 38,400
// bytes.
constexpr uint16_t kPlaneBytes = 38400;

}  // namespace

// The frame must be built first: the title face paints only the drawing area and relies on the
// rest of the frame being on screen.
Screen EnterTitleMenu(PaintState& state) {
  BuildEditorFrame(state);
  ShowTitleFace(state);
  return RunMenuLoop(state);
}

void ShowTitleFace(PaintState& state) {
  graphics::Graphics& g = state.graphics;
  ui::ShowPointer(state.input);
  state.editor.currentTool = ToolId::Line;
  ui::HidePointer(state.input);
  graphics::DrawBoxBetween(g, kDrawingLeft, kDrawingTop, kDrawingRight, kDrawingBottom,
                           kBackdropColor, kBackdropColor, kBackdropColor);
  graphics::DrawPicture(g, artwork::titlePicture);
  ui::ShowPointer(state.input);
  // From here on, HitTest in the menu loop reports an index into the four menu buttons.
  ui::SelectHitTable(state.input, state.hits.menuButtons);
}

Screen RunMenuLoop(PaintState& state) {
  ui::Input& in = state.input;
  pc::KeyboardBios& keyboard = state.machine.keyboard;
  for (;;) {
    ui::ShowPointer(in);
    // One key per pass; only Escape counts, and it keeps the picture as it is.
    if (keyboard.KeyWaiting() && keyboard.ReadKey().character == pc::ascii::kEscape)
      return Screen::Editor;
    ui::HitTest(in);
    const int16_t hit = in.CurrentTable().result;
    // A negative result means no button was hit on this pass, so polling goes on.
    if (hit < 0) continue;
    // The button shows sunken while held and raised again after release; its action runs only once
    // the button is let go.
    ui::DrawSunkenFrame(in, hit);
    ui::WaitForRelease(in);
    ui::DrawRaisedFrame(in, hit);
    switch (MenuButton(hit)) {
      case MenuButton::Draw:
        TellDiscardedPicture(state, pc::DiscardReason::NewPicture);
        graphics::ClearPlaneBuffers(state.graphics, kWhitePlaneByte, kPlaneBytes);
        // A cleared picture counts as unchanged, so the host's exit guard reports no unsaved work
        // until the first stroke.
        state.pictureChanged = false;
        return Screen::Editor;
      case MenuButton::Stop:
        TellDiscardedPicture(state, pc::DiscardReason::Stop);
        return Screen::Exit;
      case MenuButton::Load:
        return Screen::Load;
      case MenuButton::Save:
        return Screen::Save;
    }
  }
}

}  // namespace paint
