/*
 * Draws a modal box of two nested grey frames with a title, a message and an OK label, then polls
 * hit testing until the OK button's table records a click.
 */
#include "files/alert_box.h"

#include "files/dialog_drawing.h"

namespace files {

namespace {
constexpr BoxRect kOuterEdge = {120, 144, 544, 336};
constexpr BoxRect kInnerEdge = {122, 146, 542, 334};
constexpr uint8_t kTextColumn = 16, kTitleRow = 10, kMessageRow = 13;
constexpr uint8_t kOkColumn = 40, kOkRow = 17;
}  // namespace

void AlertBox(ui::Input& in, FileState& state, const char* title, const char* message) {
  graphics::Graphics& g = in.g;
  g.machine.dos.CharacterOutput(pc::ascii::kBell);
  ui::SelectHitTable(in, state.okButton);
  DrawLookBox(g, kOuterEdge, kRaisedGrey);
  DrawLookBox(g, kInnerEdge, kSunkenGrey);
  if (title != nullptr) TextAt(g, kTextColumn, kTitleRow, title);
  TextAt(g, kTextColumn, kMessageRow, message);
  TextAt(g, kOkColumn, kOkRow, "OK");
  ui::DrawRaisedFrame(in, 0);
  ui::ShowPointer(in);
  // The result stays -1 until OK is clicked.
  do {
    ui::HitTest(in);
  } while (state.okButton.result == -1);
  ui::DrawSunkenFrame(in, 0);
  ui::WaitForRelease(in);
}

}  // namespace files
