#pragma once
// What a program tells its host so that leaving never throws work away: whether there is
// work that closing now would lose, and where the rescue copy went when the host had to
// end the run without asking (a signal, a lost display, or no way to ask).
#include <functional>
#include <string>

#include "pc/core/exits.h"

namespace pc {

struct ExitGuard {
  // Set by a program that keeps unsaved work; unset, closing loses nothing.
  std::function<bool()> unsavedWork;

  // Set by a program that can also end from inside a poll, for a host that cannot unwind
  // to it (the display was lost under a call that may not be left). Ends the run as
  // HostClosed would, rescue copy and farewell included, with DOS termination
  // (ProgramTerminated), for the host to catch.
  std::function<void(const HostClosed&)> endFromPoll;

  enum class Rescue { None, Written, Failed };
  Rescue rescue = Rescue::None;
  std::string rescueName;  // DOS path of the copy once written, such as C:\REDDING1.LBM
};

}  // namespace pc
