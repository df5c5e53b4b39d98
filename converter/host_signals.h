#pragma once
// Signals while the program writes its temporary output file: SIGINT, SIGTERM and
// SIGHUP remove the file and then end the process by the same signal, so the caller
// sees what ended it (a shell shows status 128 + the signal). A signal the caller had
// set to be ignored (nohup, a background job) stays ignored.
#include <signal.h>

#include <filesystem>

namespace converter {

// Blocks the three signals while alive, so that a file is never created without
// being known to the handlers; a signal that came meanwhile is delivered afterwards.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_{};
};

// From now on the three signals remove `temporary` before they end the process.
void RemoveOnSignals(const std::filesystem::path& temporary);
// The file is in place or removed: the signals remove nothing any more.
void StopRemovingOnSignals();

}  // namespace converter
