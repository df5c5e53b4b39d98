#include "hosts/sdl/window_signals.h"

#include <dirent.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace pc {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler can only leave the number where the next poll finds it: a signal handler
// has no other way to reach the host. Lock-free, so a handler may store it and another
// thread read it.
std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteEndingSignal(int signal) {
  pendingSignal.store(signal, std::memory_order_relaxed);
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// The parent process id in /proc/PID/stat: the field after the state, which follows the
// program's name in parentheses (a name may hold spaces and parentheses itself).
pid_t ParentOf(const char* pid) {
  const std::string path = std::string("/proc/") + pid + "/stat";
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (!file) return 0;
  char text[512];
  const size_t length = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[length] = '\0';
  const char* nameEnd = nullptr;
  for (const char* c = text; *c; ++c)
    if (*c == ')') nameEnd = c;
  int parent = 0;
  if (!nameEnd || std::sscanf(nameEnd + 1, " %*c %d", &parent) != 1) return 0;
  return pid_t(parent);
}

// This process's children, from /proc.
std::vector<pid_t> Children() {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  if (!proc) return children;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(proc)) {
    const char* name = entry->d_name;
    if (*name < '1' || *name > '9') continue;
    if (ParentOf(name) == self) children.push_back(pid_t(std::atoll(name)));
  }
  closedir(proc);
  return children;
}

// How often the watch looks for a signal: well below what a person notices.
constexpr auto kWatchInterval = std::chrono::milliseconds(10);

}  // namespace

void CatchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = NoteEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int signal : kEndingSignals) {
    // nohup leaves SIGHUP ignored for the program to keep. SIGINT is caught whatever it
    // was: a shell without job control starts every background command with it ignored.
    struct sigaction before {};
    if (signal == SIGHUP && sigaction(signal, nullptr, &before) == 0 &&
        before.sa_handler == SIG_IGN)
      continue;
    sigaction(signal, &action, nullptr);
  }
}

int PendingSignal() {
  return pendingSignal.load(std::memory_order_relaxed);
}

struct ChildrenEndOnSignal::Watch {
  std::vector<pid_t> before;  // children that were there already
  std::mutex mutex;
  std::condition_variable stop;
  bool stopping = false;
  std::thread thread;

  void Run() {
    std::unique_lock lock(mutex);
    while (!stop.wait_for(lock, kWatchInterval, [this] { return stopping; })) {
      if (!PendingSignal()) continue;
      // SIGKILL: a child made by fork keeps this process's handler, which only notes.
      for (pid_t child : Children())
        if (std::find(before.begin(), before.end(), child) == before.end()) kill(child, SIGKILL);
    }
  }
};

ChildrenEndOnSignal::ChildrenEndOnSignal() : watch_(std::make_unique<Watch>()) {
  watch_->before = Children();
  // The watch takes no signals itself: they go to the thread that waits for the child,
  // as they would without it.
  const sigset_t ending = EndingSignals();
  sigset_t saved;
  pthread_sigmask(SIG_BLOCK, &ending, &saved);
  try {
    watch_->thread = std::thread([watch = watch_.get()] { watch->Run(); });
  } catch (const std::system_error&) {
    // No thread: the child is waited for as before, and the signal found afterwards.
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

ChildrenEndOnSignal::~ChildrenEndOnSignal() {
  if (!watch_->thread.joinable()) return;
  {
    std::lock_guard lock(watch_->mutex);
    watch_->stopping = true;
  }
  watch_->stop.notify_one();
  watch_->thread.join();
}

}  // namespace pc
