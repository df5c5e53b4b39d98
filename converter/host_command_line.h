#pragma once
// morvane's command line on the host: `morvane INPUT OUTPUT NAME [k]`. INPUT and OUTPUT
// are host paths, one argument each, spaces and any characters allowed; the program
// sees them as DOS names (see main.cpp). NAME and the words after it reach the program
// as they are, so they keep their meaning; a public name the command tail would split or
// cut, or that no assembler takes as a name, is refused instead. `--help` or `--version` as the
// first argument asks the host; a first `--` is dropped, so an input file may have one of those
// names.
#include <string>
#include <vector>

#include "pc/dos/dos.h"

namespace converter {

constexpr const char* kProgramName = "morvane";
constexpr const char* kProgramVersion = "1.0";

enum class HostRequest {
  Usage,    // fewer than three arguments: the program shows its usage window
  Convert,  // input, output and public name given
  Help,
  Version,
};

struct HostCommandLine {
  HostRequest request = HostRequest::Usage;
  std::string input, output;  // host paths
  std::string publicName;
  std::string option;  // the first word after the public name, as the program splits it
};

HostCommandLine ReadHostCommandLine(const std::vector<std::string>& args);

// The plain summary that `--help` prints above the program's usage window.
std::string HostHelp();

// Empty when the public name reaches the program whole in the command tail that DOS
// builds from `words` (input and output as DOS names, public name, option), with room
// for the option's first letter, and is a name the assembler takes; otherwise the
// one-line reason it is refused.
std::string CheckProgramWords(const std::vector<std::string>& words);

// The DOS name under which the program reads the host file `path`: its folder becomes
// drive `letter`, read-only, and is added to `mounts`. A path that names no regular file
// gets a name on a drive that holds nothing, so the program cannot open it.
std::string MapInput(const std::string& path, char letter, std::vector<pc::DriveMount>& mounts);

// A name on that empty drive, for an output that has no folder to go to.
std::string NowhereName(const char* name);

}  // namespace converter
