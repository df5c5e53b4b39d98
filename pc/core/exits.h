#pragma once
// Ways a program run ends that unwind to main() or to the test harness.
namespace pc {

// DOS function 4Ch: terminate with a return code.
struct ProgramTerminated {
  int returnCode = 0;
};

// The window was closed: the host ends the program.
struct HostClosed {};

// The script host ran out of input and the program sat polling idly.
struct ScriptFinished {};

}  // namespace pc
