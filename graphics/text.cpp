// Text in graphics mode: cursor, console characters, the input mark and DrawText.
#include "graphics/text.h"

namespace graphics {

namespace {
// Every cursor call and character write goes to display page 0.
constexpr uint8_t kPage = 0;
}

pc::CursorPosition GetCursor(Graphics& g) {
  return g.machine.video.GetCursor(kPage);
}

void SetCursor(Graphics& g, uint8_t row, uint8_t column) {
  g.machine.video.SetCursor(kPage, row, column);
}

void PutChar(Graphics& g, uint8_t ch) {
  g.machine.dos.CharacterOutput(ch);
}

namespace {

// The cursor is saved before the DOS output moves it one column on and is then put back, so the
// mark stays under the cursor.
void MarkInPlace(Graphics& g, uint8_t mark) {
  const pc::CursorPosition at = GetCursor(g);
  PutChar(g, mark);
  SetCursor(g, at.row, at.column);
}

}  // namespace

void ShowInputMark(Graphics& g) {
  MarkInPlace(g, '_');
}
void EraseInputMark(Graphics& g) {
  MarkInPlace(g, ' ');
}

// Example: from row 3, column 10, the bytes 'a', FFh, 'b' put a at row 3, column 10 and b at row
// 4, column 10.
void DrawText(Graphics& g, const uint8_t* text) {
  pc::CursorPosition at = GetCursor(g);
  const uint8_t startColumn = at.column;
  for (; *text != 0; ++text) {
    switch (*text) {
      case kNewLineAtZero:
        at = {uint8_t(at.row + 1), 0};
        break;
      case kNewLineAtStart:
        at = {uint8_t(at.row + 1), startColumn};
        break;
      default:
        g.machine.video.WriteCharAttr(*text, kTextAttribute, 1, kPage);
        ++at.column;
        break;
    }
    // The position is tracked here and written back to the cursor after every byte, new rows
    // included.
    SetCursor(g, at.row, at.column);
  }
}

void DrawText(Graphics& g, const char* text) {
  DrawText(g, reinterpret_cast<const uint8_t*>(text));
}

}  // namespace graphics
