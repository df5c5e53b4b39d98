#pragma once
// The signals that end a windowed run from outside: SIGINT, SIGTERM and SIGHUP. Their
// handler only notes the signal; the host finds it at the next poll and ends the run with
// a rescue copy. SIGHUP ignored when the program started (nohup) stays ignored.
#include <memory>

namespace pc {

// Installs the handler for each ending signal, SIGHUP only when it is not ignored.
// One-shot: a second signal while the rescue copy is written ends the process the usual
// way.
void CatchEndingSignals();

// The signal that came, or 0.
int PendingSignal();

// While one lives, a signal also ends the child processes started meanwhile. SDL shows
// its message box in a child process and waits for it without looking at signals; ending
// the child hands control back, and the host then finds the signal. Children that already
// ran when it was made are left alone.
class ChildrenEndOnSignal {
 public:
  ChildrenEndOnSignal();
  ~ChildrenEndOnSignal();
  ChildrenEndOnSignal(const ChildrenEndOnSignal&) = delete;
  ChildrenEndOnSignal& operator=(const ChildrenEndOnSignal&) = delete;

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace pc
