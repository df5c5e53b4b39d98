#pragma once
// The real morvane binary as a child process: started with its own working folder,
// standard output and error caught in files, signals as a shell leaves them, optionally
// as another user or under ptrace, to act at the moment it first writes its output.
// Header only.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/converter/converter_fixture.h"

namespace convtest {

inline fs::path MorvaneBinary() {
  return fs::path(PV_BINARY_DIR) / "converter" / "morvane";
}

// A copy of the binary in `folder`, readable by all, for a run as another user: the
// build may lie where that user cannot reach (under /root, say).
inline fs::path CopyMorvaneInto(const fs::path& folder) {
  fs::path copy = folder / "morvane";
  fs::copy_file(MorvaneBinary(), copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms(0755));
  return copy;
}

struct ProcessOptions {
  fs::path binary;            // the program to start; the build's when empty
  fs::path folder;            // working folder
  fs::path logs;              // where stdout.txt and stderr.txt go
  bool asNobody = false;      // run as user and group 65534
  bool ignoreHangup = false;  // start with SIGHUP ignored, as nohup does
  bool traced = false;        // stopped by the exec under ptrace
};

// Starts morvane with `args` after the program name; returns the child's process id.
inline pid_t StartMorvane(const std::vector<std::string>& args, const ProcessOptions& options) {
  std::vector<std::string> words{
      (options.binary.empty() ? MorvaneBinary() : options.binary).string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string out = (options.logs / "stdout.txt").string();
  std::string err = (options.logs / "stderr.txt").string();
  pid_t child = ::fork();
  if (child != 0) return child;
  // In the child: nothing here returns.
  ::umask(022);
  int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) ::_exit(126);
  if (::chdir(options.folder.c_str()) != 0) ::_exit(126);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
  if (options.ignoreHangup) ::signal(SIGHUP, SIG_IGN);
  if (options.asNobody &&
      (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
    ::_exit(126);
  if (options.traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(125);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

struct Finished {
  int status = -1;  // as the shell shows it: the exit code, or 128 + the signal
  bool signalled = false;
  std::string out, err;
};

inline std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Finished WaitForMorvane(pid_t child, const ProcessOptions& options) {
  int raw = 0;
  Finished f;
  if (::waitpid(child, &raw, 0) != child) return f;
  f.signalled = WIFSIGNALED(raw);
  f.status = f.signalled ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
  f.out = Slurp(options.logs / "stdout.txt");
  f.err = Slurp(options.logs / "stderr.txt");
  return f;
}

inline Finished RunMorvaneProcess(const std::vector<std::string>& args,
                                  const ProcessOptions& options) {
  return WaitForMorvane(StartMorvane(args, options), options);
}

enum class Stop { AtTheWrite, NeverWrote, NoTracing };

// True when the child's descriptor `fd` is a temporary file in `folder`.
inline bool IsTemporaryIn(pid_t child, uint64_t fd, const fs::path& folder) {
  std::error_code error;
  fs::path file =
      fs::read_symlink("/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd), error);
  std::string name = file.filename().string();
  return !error && file.parent_path() == fs::canonical(folder) && name.size() > 4 &&
         name.compare(name.size() - 4, 4, ".TMP") == 0;
}

// Lets the child, started `traced`, run to its first write into a temporary file in
// `folder`, calls `atTheWrite` while it stands there, and lets it go on untraced. The
// moment is exact, whatever the machine's speed.
inline Stop RunToTheFirstWrite(pid_t child, const fs::path& folder,
                               const std::function<void()>& atTheWrite) {
  auto isWrite = [](uint64_t call) {
    return call == SYS_write || call == SYS_pwrite64 || call == SYS_writev || call == SYS_pwritev;
  };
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
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY && isWrite(info.entry.nr) &&
        IsTemporaryIn(child, info.entry.args[0], folder)) {
      atTheWrite();
      ::ptrace(PTRACE_DETACH, child, nullptr, 0);
      return Stop::AtTheWrite;
    }
  }
}

// The names in `folder`, sorted.
inline std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A picture to convert: a small four-plane PCX.
inline Bytes SmallPicture() {
  std::vector<uint8_t> pixels(16 * 8);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 % 16);
  std::array<uint8_t, 48> palette{};
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 5);
  return PlanarPcx(16, 8, pixels, palette);
}

// The whole assembler source: it starts as the writer starts and ends in "end".
inline bool IsWholeSource(const std::string& text) {
  return text.rfind(".model small\r\n", 0) == 0 && text.size() > 3 &&
         text.compare(text.size() - 3, 3, "end") == 0;
}

}  // namespace convtest
