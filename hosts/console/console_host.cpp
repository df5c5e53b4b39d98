#include "hosts/console/console_host.h"

#include <unistd.h>

#include <algorithm>

#include "pc/bios/cp437.h"
#include "pc/core/exits.h"

namespace pc {

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// The adapter's colour order (blue first) to the terminal's (red first).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsBlank(uint8_t character) {
  return character == 0x00 || character == 0x20 || character == 0xFF;
}

uint8_t CharAt(const Machine& m, int row, int column) {
  return m.vga.TextByte(uint32_t(row * kColumns + column) * 2);
}

// Never-written memory (attribute 0) shows as the default grey on black.
uint8_t AttributeAt(const Machine& m, int row, int column) {
  uint8_t a = m.vga.TextByte(uint32_t(row * kColumns + column) * 2 + 1);
  return a == 0 ? 0x07 : a;
}

std::string Sgr(uint8_t attribute) {
  int foreground = kAnsiColor[attribute & 7] + ((attribute & 8) ? 90 : 30);
  int background = kAnsiColor[(attribute >> 4) & 7] + 40;  // bit 7 is blink: left out
  return "\x1b[" + std::to_string(foreground) + ";" + std::to_string(background) + "m";
}

}  // namespace

std::string TextScreenText(const Machine& machine, bool ansiColors) {
  if (machine.vga.Display() != DisplayKind::Text80x25) return {};
  int last = -1;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      if (!IsBlank(CharAt(machine, row, column))) last = row;
  // A final new line leaves the cursor at the start of the next row: the rows it passed
  // over were output too, the row it stands on is where the next output would go.
  CursorPosition cursor = machine.video.GetCursor(0);
  int cursorLast = cursor.column > 0 ? cursor.row : cursor.row - 1;
  if (cursorLast > last) last = std::min(cursorLast, kRows - 1);

  std::string out;
  for (int row = 0; row <= last; ++row) {
    int end = kColumns;  // one past the last cell kept
    while (end > 0) {
      uint8_t c = CharAt(machine, row, end - 1);
      bool blankBackground = !ansiColors || (AttributeAt(machine, row, end - 1) & 0x70) == 0;
      if (!(IsBlank(c) && blankBackground)) break;
      --end;
    }
    int current = -1;
    for (int column = 0; column < end; ++column) {
      if (ansiColors) {
        uint8_t a = AttributeAt(machine, row, column);
        if (a != current) out += Sgr(a);
        current = a;
      }
      AppendUtf8(out, Cp437ToUnicode(CharAt(machine, row, column)));
    }
    if (ansiColors && current != -1) out += "\x1b[0m";
    out += '\n';
  }
  return out;
}

int RunOnConsole(const std::vector<std::string>& args, const std::function<void(Machine&)>& program,
                 std::FILE* out, ScreenShown shown) {
  MachineSettings settings;
  settings.arguments = args;
  ConsoleHost host;
  Machine machine(settings, &host);
  int code = 0;
  try {
    program(machine);
  } catch (const ProgramTerminated& end) {
    code = end.returnCode;
  }
  if (shown == ScreenShown::OnFailure && code == 0) return code;
  std::string text = TextScreenText(machine, isatty(fileno(out)) != 0);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
  return code;
}

}  // namespace pc
