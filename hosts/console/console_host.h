#pragma once
// The console host, for the converter: no window, no input, no pacing. When the program
// ends, the rows of the text screen that it used go to the terminal: with colours from
// the attributes when the output is a terminal, as plain UTF-8 text otherwise.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

class ConsoleHost final : public Host {
 public:
  // Full speed: nothing to deliver, nothing to show until the end, no waiting.
  void Sync(Machine&) override {}
};

// The used rows of the 80 x 25 text screen (page 0): from the top down to the last row
// that holds a character, or further down to the line the cursor left when the program
// ended its output with a new line. One '\n'-terminated line per row, code page 437 as
// UTF-8, trailing blanks trimmed. With `ansiColours`, every run of cells is preceded by
// the SGR sequence for its attribute and every line ends with a reset; trailing blanks
// are then trimmed only where their background is black. Empty when the display is not
// in text mode.
std::string TextScreenText(const Machine& machine, bool ansiColors);

// When the text screen goes out at the end: always, or only when the program ended with
// a return code other than 0 (a quiet run, as in a makefile).
enum class ScreenShown { Always, OnFailure };

// Runs `program` on a fresh machine under the console host and returns its DOS return
// code (0 when it simply returns). `args` are the words after the program's name; DOS
// builds the command tail from them. C: is the working directory. At the end the used
// rows of the text screen go to `out`, with colours when `out` is a terminal.
int RunOnConsole(const std::vector<std::string>& args, const std::function<void(Machine&)>& program,
                 std::FILE* out = stdout, ScreenShown shown = ScreenShown::Always);

}  // namespace pc
