/*
 * Draws the save-name dialog and then runs a line editor on the keyboard alone. Each key is read
 * with a wait. Printable keys are echoed with PutChar and stored while room remains, and Backspace
 * erases the last cell on screen as well as in the buffer.
 */
#include "files/file_name_entry.h"

#include "files/dialog_drawing.h"
#include "graphics/text.h"

namespace files {

namespace {
constexpr BoxRect kOuterEdge = {80, 135, 584, 346};
constexpr BoxRect kInnerEdge = {82, 137, 582, 344};
constexpr BoxRect kField = {264, 221, 522, 241};
constexpr uint8_t kPromptColumn = 11, kPromptRow = 14;
constexpr const char* kPrompt = "Geef de bestandsnaam : ";
}  // namespace

EntryResult EnterFileName(graphics::Graphics& g, FileState& state) {
  DrawLookBox(g, kOuterEdge, kRaisedGrey);
  DrawLookBox(g, kInnerEdge, kSunkenGrey);
  DrawLookBox(g, kField, kSunkenBlack);
  TextAt(g, kPromptColumn, kPromptRow, kPrompt);
  return EditLine(g, kFileNameRoom, state.fileNameBuffer.data());
}

// room counts the characters still allowed. The buffer stays zero-terminated after every key, so
// Esc leaves what was typed, terminated. With room 30, a 31st character is ignored until Backspace
// frees a place.
EntryResult EditLine(graphics::Graphics& g, int room, char* buffer) {
  int typed = 0;
  buffer[0] = 0;
  for (;;) {
    graphics::ShowInputMark(g);
    uint8_t ch = g.machine.keyboard.ReadKey().character;
    if (ch == pc::ascii::kEscape) return EntryResult::Cancelled;
    if (ch == pc::ascii::kEnter) {
      buffer[typed] = 0;
      return EntryResult::Entered;
    }
    // Keys with no character, such as arrows and function keys, are skipped.
    if (ch == 0) continue;
    if (ch == pc::ascii::kBackspace) {
      if (typed == 0) continue;
      buffer[--typed] = 0;
      ++room;
      graphics::EraseInputMark(g);
      pc::CursorPosition at = graphics::GetCursor(g);
      // The cursor steps back, a space covers the old character, and the cursor steps back again
      // so the next character lands in the freed cell.
      uint8_t column = uint8_t(at.column - 1);
      graphics::SetCursor(g, at.row, column);
      graphics::PutChar(g, ' ');
      graphics::SetCursor(g, at.row, column);
      continue;
    }
    if (room == 0) continue;
    buffer[typed++] = char(ch);
    buffer[typed] = 0;
    graphics::PutChar(g, ch);
    --room;
  }
}

}  // namespace files
