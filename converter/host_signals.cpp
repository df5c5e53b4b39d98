#include "converter/host_signals.h"

#include <unistd.h>

#include <climits>
#include <cstring>

namespace converter {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler needs, kept where a handler may read it: a signal handler cannot
// reach the run's state. Written only while the signals are blocked or not yet caught.
char gTemporary[PATH_MAX];
volatile sig_atomic_t gArmed = 0;

sigset_t TheSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  return set;
}

extern "C" void RemoveAndEnd(int signal) {
  if (gArmed) ::unlink(gTemporary);
  // The default action now ends the process by this signal, once the handler returns
  // and the signal is no longer blocked.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

SignalsHeld::SignalsHeld() {
  sigset_t set = TheSignals();
  ::sigprocmask(SIG_BLOCK, &set, &saved_);
}

SignalsHeld::~SignalsHeld() {
  ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

void RemoveOnSignals(const std::filesystem::path& temporary) {
  const std::string& text = temporary.native();
  if (text.size() >= sizeof gTemporary) return;  // no such file can have been created
  gArmed = 0;
  std::memcpy(gTemporary, text.c_str(), text.size() + 1);
  gArmed = 1;
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  action.sa_mask = TheSignals();
  for (int s : kSignals) {
    struct sigaction previous {};
    if (::sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
}

void StopRemovingOnSignals() {
  gArmed = 0;
}

}  // namespace converter
