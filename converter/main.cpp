// morvane on Linux: `morvane [--syntax S] [--quiet] INPUT OUTPUT NAME [k]` with host paths.
//
// The converter is a DOS program: it sees only drives and 8.3 names. This entry point
// maps the two host paths onto drives of the stand-in PC and passes DOS names in the
// command tail, so that the program reads exactly the input file and writes exactly the
// output file, and nothing else on the host:
//
// - INPUT (host_command_line.h): the path, links followed, names a file in some folder.
//   That folder becomes drive C:, read-only, and the program gets "C:\" and the file's
//   DOS name there: the name itself when it is a valid 8.3 name, else the short alias
//   the DOS layer gives it (LONGNA~1.LBM, also for names with spaces or non-ASCII
//   characters). A path that names no file becomes a name on drive Z:, which holds
//   nothing, so the program reports that it cannot open the file.
// - OUTPUT (host_output.h): the folder of the file it leads to becomes drive D:, and the
//   program writes to a fresh temporary 8.3 name there (MVxxxxxx.TMP). Once the file is
//   written and closed, and before the program's closing window, the host renames it to
//   the output path, which may be any name. What cannot be replaced by a file is refused
//   in the program's failure window, before the run and again at the rename. An output
//   folder that does not exist becomes a name on drive Z:, so creating the file fails as
//   it would on DOS. SIGINT, SIGTERM and SIGHUP remove the temporary file (host_signals.h).
// - The public name and the option word pass unchanged. The host's switches
//   (host_switches.h) are not words of the program: the dialect goes into its state,
//   and --quiet only keeps the closing screen off standard output.
//
// The exit code is the program's: 0 converted, 1 failed, 2 usage; 0 for --help and
// --version; 2 for a public name the command tail cannot carry whole, one the dialect
// cannot use, or a switch it does not know.
#include <cstdio>
#include <string>
#include <vector>

#include "converter/driver.h"
#include "converter/host_command_line.h"
#include "converter/host_output.h"
#include "converter/host_signals.h"
#include "converter/host_switches.h"
#include "hosts/console/console_host.h"

namespace {

constexpr char kInputDrive = 'C';
constexpr char kOutputDrive = 'D';
constexpr const char* kTemporaryPattern = "MV000000.TMP";  // every temporary name's length

int ShowUsage() {
  return pc::RunOnConsole({}, [](pc::Machine& machine) { converter::RunConverter(machine); });
}

int Convert(const converter::HostCommandLine& line, const converter::HostSwitches& switches) {
  // A quiet run prints the program's screen only when it fails.
  const pc::ScreenShown shown =
      switches.quiet ? pc::ScreenShown::OnFailure : pc::ScreenShown::Always;
  std::vector<pc::DriveMount> mounts;
  std::vector<std::string> words{converter::MapInput(line.input, kInputDrive, mounts), "",
                                 line.publicName};
  if (!line.option.empty()) words.push_back(line.option);

  converter::HostOutput output;
  bool located = output.Locate(line.output, line.input);
  words[1] = located ? std::string(1, kOutputDrive) + ":\\" + kTemporaryPattern
                     : converter::NowhereName("OUTPUT.ASM");
  std::string reason = converter::CheckProgramWords(words);
  if (reason.empty()) reason = converter::CheckNameForSyntax(switches.syntax, line.publicName);
  if (!reason.empty()) {
    std::fprintf(stderr, "%s: %s\n", converter::kProgramName, reason.c_str());
    return 2;
  }

  std::string detail;
  if (const char* refusal = located ? output.Refusal(detail) : nullptr) {
    std::fprintf(stderr, "%s: %s: %s\n", converter::kProgramName, line.output.c_str(),
                 detail.c_str());
    return pc::RunOnConsole(
        {},
        [refusal](pc::Machine& machine) {
          converter::ConverterState state(machine);
          converter::ShowOutputFailure(state, refusal);
        },
        stdout, shown);
  }

  bool reserved = false;
  if (located) {
    converter::SignalsHeld held;
    reserved = output.ReserveTemporary();
    if (reserved) converter::RemoveOnSignals(output.TemporaryPath());
  }
  if (reserved) {
    pc::DriveMount mount;
    mount.letter = kOutputDrive;
    mount.folder = output.Folder();
    mounts.push_back(mount);
    words[1] = std::string(1, kOutputDrive) + ":\\" + output.TemporaryName();
  } else {
    words[1] = converter::NowhereName("OUTPUT.ASM");
  }

  int code = pc::RunOnConsole(
      words,
      [&](pc::Machine& machine) {
        for (const pc::DriveMount& mount : mounts) machine.dos.Mount(mount);
        converter::ConverterState state(machine);
        state.syntax = switches.syntax;
        if (reserved) state.placeOutput = [&output] { return output.Place(); };
        converter::RunConverter(state);
      },
      stdout, shown);
  output.Discard();
  converter::StopRemovingOnSignals();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  converter::HostSwitches switches = converter::TakeHostSwitches({argv + 1, argv + argc});
  if (!switches.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", converter::kProgramName, switches.error.c_str());
    return 2;
  }
  converter::HostCommandLine line = converter::ReadHostCommandLine(switches.rest);
  switch (line.request) {
    case converter::HostRequest::Help:
      std::fputs(converter::HostHelp().c_str(), stdout);
      std::fflush(stdout);
      ShowUsage();
      return 0;
    case converter::HostRequest::Version:
      std::printf("%s %s\n", converter::kProgramName, converter::kProgramVersion);
      return 0;
    case converter::HostRequest::Usage:
      return ShowUsage();
    case converter::HostRequest::Convert:
      break;
  }
  return Convert(line, switches);
}
