#pragma once
// Ways a program run ends that unwind to main() or to the test harness.
namespace pc {

// DOS function 4Ch: terminate with a return code.
struct ProgramTerminated {
  int returnCode = 0;
};

// The host ends the program: the window was closed (status 0) or a signal came (128 +
// its number). `rescue`: the run may not ask the user, so unsaved work is to be kept
// in a rescue copy before the program ends.
struct HostClosed {
  int status = 0;
  bool rescue = false;
};

// The script host ran out of input and the program sat polling idly.
struct ScriptFinished {};

}  // namespace pc
