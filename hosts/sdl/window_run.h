#pragma once
// A windowed program's own glue around the window host: its command line (host options,
// --help, --version), the machine it runs on, the lost display, and the report of the
// rescue copy at the end.
#include <functional>
#include <string>

#include "hosts/sdl/window_host.h"
#include "pc/machine.h"

namespace pc {

// The whole life of a windowed program: parses the host options (--help and --version
// answered here, a bad option reported with exit status 2), opens the window (without
// a display: a one-line message naming the program, exit status 1), builds the machine
// with the drives, runs `program` and returns its DOS return code. Closing the window
// asks first when the machine's exit guard reports unsaved work, and ends the run with
// status 0; SIGINT, SIGTERM and SIGHUP end it with 128 + the signal and ask the program
// for a rescue copy, whose name goes to standard error. Either way the program itself
// ends the run (HostClosed), so it can print its farewell. A lost display ends the run
// like a signal, from inside the call that found it, with status 1.
// `identity`: what the desktop knows the window by (its class, id and icon).
int RunInWindow(int argc, char** argv, const std::string& programName, const std::string& version,
                const std::function<void(Machine&)>& program, const WindowIdentity& identity = {});

}  // namespace pc
