#pragma once
// What a program tells its host so that leaving never throws work away: whether there is
// work that closing now would lose, and where the rescue copy went when the host had to
// end the run without asking (a signal, or no way to ask).
#include <functional>
#include <string>

namespace pc {

struct ExitGuard {
  // Set by a program that keeps unsaved work; unset, closing loses nothing.
  std::function<bool()> unsavedWork;

  enum class Rescue { None, Written, Failed };
  Rescue rescue = Rescue::None;
  std::string rescueName;  // DOS path of the copy once written, such as C:\REDDING1.LBM
};

}  // namespace pc
