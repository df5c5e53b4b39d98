// The real morvane, signalled while it writes its output: it removes its temporary file,
// leaves the old output alone and ends by that signal. The moment is made exact with
// ptrace: the process is stopped as it enters its first write into the temporary file.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/converter/morvane_process.h"

namespace converter {
namespace {

using namespace convtest;  // the morvane process helpers
using pvtest::ScratchDrive;
namespace fs = std::filesystem;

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
    Stop stop = RunToTheFirstWrite(child, out, [&] { ::kill(child, signal); });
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
