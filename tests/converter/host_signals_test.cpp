// The real morvane, signalled while it writes its output: it removes its temporary file,
// leaves the old output alone and ends by that signal. The moment is made exact with
// ptrace: the process is stopped as it enters its first write into the temporary file.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <csignal>

#include "tests/converter/morvane_process.h"

namespace converter {
namespace {

using namespace convtest;  // the morvane process helpers
using pvtest::ScratchDrive;
namespace fs = std::filesystem;

bool IsWrite(uint64_t call) {
  return call == SYS_write || call == SYS_pwrite64 || call == SYS_writev || call == SYS_pwritev;
}

// True when the child's descriptor `fd` is a temporary file in `folder`.
bool IsTemporaryIn(pid_t child, uint64_t fd, const fs::path& folder) {
  std::error_code error;
  fs::path file =
      fs::read_symlink("/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd), error);
  std::string name = file.filename().string();
  return !error && file.parent_path() == fs::canonical(folder) && name.size() > 4 &&
         name.compare(name.size() - 4, 4, ".TMP") == 0;
}

enum class Stop { AtTheWrite, NeverWrote, NoTracing };

// Lets the traced child run to its first write into a temporary file in `folder`, sends
// it `signal` there and lets it go on untraced.
Stop SignalAtTheFirstWrite(pid_t child, int signal, const fs::path& folder) {
  int raw = 0;
  if (::waitpid(child, &raw, 0) != child || !WIFSTOPPED(raw)) return Stop::NoTracing;
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  long deliver = 0;
  while (true) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, deliver) != 0) return Stop::NeverWrote;
    deliver = 0;
    if (::waitpid(child, &raw, 0) != child || !WIFSTOPPED(raw)) return Stop::NeverWrote;
    if (WSTOPSIG(raw) != (SIGTRAP | 0x80)) {
      deliver = WSTOPSIG(raw);  // the child's own signal: passed on
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) continue;
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY && IsWrite(info.entry.nr) &&
        IsTemporaryIn(child, info.entry.args[0], folder)) {
      ::kill(child, signal);
      ::ptrace(PTRACE_DETACH, child, nullptr, 0);
      return Stop::AtTheWrite;
    }
  }
}

class SignalFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(out);
    fs::create_directories(logs);
    WriteFile(scratch / "in.pcx", convtest::SmallPicture());
    WriteFile(out / "pic.asm", {'o', 'l', 'd'});
    options.folder = scratch.path();
    options.logs = logs;
    options.traced = true;
  }
  // Runs the conversion and signals it at its first write into the temporary file.
  Finished RunAndSignal(int signal) {
    pid_t child = convtest::StartMorvane({"in.pcx", "out/pic.asm", "Pic"}, options);
    Stop stop = SignalAtTheFirstWrite(child, signal, out);
    Finished run = convtest::WaitForMorvane(child, options);
    if (stop == Stop::NoTracing || run.status == 125) skipped = true;
    EXPECT_TRUE(skipped || stop == Stop::AtTheWrite) << "never wrote its temporary file";
    return run;
  }
  ScratchDrive scratch;
  fs::path out = scratch / "out", logs = scratch / "logs";
  convtest::ProcessOptions options;
  bool skipped = false;
};

class Signalled : public SignalFixture, public ::testing::WithParamInterface<int> {};

TEST_P(Signalled, RemovesTheTemporaryFileAndEndsByTheSignal) {
  const int signal = GetParam();
  Finished run = RunAndSignal(signal);
  if (skipped) GTEST_SKIP() << "ptrace is not allowed here";
  EXPECT_TRUE(run.signalled);
  EXPECT_EQ(run.status, 128 + signal);
  EXPECT_EQ(Names(out), std::vector<std::string>{"pic.asm"});
  EXPECT_EQ(ReadText(out / "pic.asm"), "old");
}

INSTANTIATE_TEST_SUITE_P(Signals, Signalled, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// nohup starts a program with SIGHUP ignored: the run then goes on to the end.
class IgnoredHangup : public SignalFixture {};

TEST_F(IgnoredHangup, StaysIgnored) {
  options.ignoreHangup = true;
  Finished run = RunAndSignal(SIGHUP);
  if (skipped) GTEST_SKIP() << "ptrace is not allowed here";
  EXPECT_FALSE(run.signalled);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Names(out), std::vector<std::string>{"pic.asm"});
  EXPECT_TRUE(IsWholeSource(ReadText(out / "pic.asm")));
}

}  // namespace
}  // namespace converter
