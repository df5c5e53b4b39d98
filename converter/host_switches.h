#pragma once
// The host's switches in front of morvane's words: `--syntax masm|nasm|gas|c` (also
// `--syntax=NAME`) chooses the source dialect, `--quiet` keeps the text screen off
// standard output unless the run fails. They may stand anywhere before a `--`; what
// remains goes on to ReadHostCommandLine as before. Any other argument that begins with
// `--` (but `--help`, `--version` and `--` itself) is refused, so a mistyped switch never
// becomes a file name.
#include <string>
#include <vector>

#include "converter/asm_syntax.h"

namespace converter {

struct HostSwitches {
  AsmSyntax syntax = AsmSyntax::Masm;
  bool quiet = false;
  std::vector<std::string> rest;  // the arguments without the switches
  std::string error;              // empty, or the one-line reason the switches are refused
};

HostSwitches TakeHostSwitches(const std::vector<std::string>& args);

// Empty when `name` can name the symbols of `syntax`; otherwise the one-line reason.
// The dialects other than masm take C identifiers (letters, digits and "_", not
// beginning with a digit): names that nasm, GNU as, C and every linker agree on.
std::string CheckNameForSyntax(AsmSyntax syntax, const std::string& name);

}  // namespace converter
