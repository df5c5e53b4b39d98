#include "hosts/sdl/window_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "hosts/sdl/host_options.h"
#include "hosts/sdl/window_host.h"
#include "hosts/sdl/window_lost_display.h"
#include "pc/core/exits.h"

namespace pc {

namespace {

// The exit status when the display was lost, as Xlib's own ending gives.
constexpr int kLostDisplayStatus = 1;

// Where the rescue copy went, with its host path, so the user finds it from the shell.
// A new file is made on the host under the name DOS was given, in its drive's folder.
void ReportRescue(const std::string& programName, const HostOptions& options,
                  const ExitGuard& guard) {
  if (guard.rescue == ExitGuard::Rescue::Failed) {
    std::fprintf(stderr, "%s: the unsaved picture could not be kept\n", programName.c_str());
    return;
  }
  if (guard.rescue != ExitGuard::Rescue::Written) return;
  std::string host;
  const std::string& name = guard.rescueName;
  for (const DriveMount& drive : options.drives) {
    if (name.size() > 3 && drive.letter == name[0])
      host = " (" + (std::filesystem::path(drive.folder) / name.substr(3)).string() + ")";
  }
  std::fprintf(stderr, "%s: the unsaved picture is kept as %s%s\n", programName.c_str(),
               name.c_str(), host.c_str());
}

}  // namespace

int RunInWindow(int argc, char** argv, const std::string& programName, const std::string& version,
                const std::function<void(Machine&)>& program, const WindowIdentity& identity) {
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  Result<HostOptions, std::string> parsed = ParseHostOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", programName.c_str(),
                 parsed.error().c_str(), programName.c_str());
    return 2;
  }
  const HostOptions& options = parsed.value();
  if (options.help) {
    std::fputs(HostOptionsHelp(programName).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", programName.c_str(), version.c_str());
    return 0;
  }
  // Whether the program still runs, for the ending of a lost display: that may come as
  // late as the host's own shutdown, and outlives this call.
  struct Run {
    bool running = true;
    int status = 0;
  };
  const auto run = std::make_shared<Run>();
  WindowHost host(programName, options, identity);
  if (Result<void, std::string> opened = host.Open(); !opened.ok()) {
    std::string error = opened.error();
    if (error.empty()) error = "no video device";
    std::fprintf(stderr, "%s: no display available (%s)\n", programName.c_str(), error.c_str());
    return 1;
  }
  MachineSettings settings;
  settings.drives = options.drives;
  Machine machine(settings, &host);
  host.Attach(machine.Ports());
  // No call in between can be left: the program ends from inside the one that found
  // the loss, like after a signal, and the process with it.
  EndOnLostDisplay([run, &programName, &options, &host, &machine] {
    if (run->running) {
      std::fprintf(stderr, "%s: the display was lost\n", programName.c_str());
      run->status = host.EndFromPoll(machine, HostClosed{kLostDisplayStatus, true});
      ReportRescue(programName, options, machine.exitGuard);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(run->status);
  });
  try {
    program(machine);
  } catch (const ProgramTerminated& end) {
    run->status = end.returnCode;
  } catch (const HostClosed& closed) {
    run->status = closed.status;
  }
  run->running = false;
  ReportRescue(programName, options, machine.exitGuard);
  std::fflush(stdout);
  return run->status;
}

}  // namespace pc
