/*
 * Separates the host's switches from the program's words in one pass. Arguments that do not begin
 * with "--", and --help and --version, go to rest in their order. A "--" stops the pass, and it
 * and everything after it follow unchanged. The first faulty switch ends the pass, with its reason
 * in error.
 */
#include "converter/host_switches.h"

#include <string_view>

namespace converter {
namespace {

constexpr std::string_view kSyntax = "--syntax";
constexpr std::string_view kQuiet = "--quiet";

// Arguments that look like switches but belong to ReadHostCommandLine.
bool PassesOn(const std::string& arg) {
  return arg == "--help" || arg == "--version";
}

std::string SyntaxList() {
  std::string list;
  for (std::string_view name : kSyntaxNames.Values()) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

bool FindSyntax(std::string_view name, AsmSyntax& syntax) {
  // A name's position in kSyntaxNames is taken as the AsmSyntax value.
  for (size_t i = 0; i < kSyntaxNames.Values().size(); ++i) {
    if (kSyntaxNames.Values()[i] == name) {
      syntax = AsmSyntax(i);
      return true;
    }
  }
  return false;
}

bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

HostSwitches TakeHostSwitches(const std::vector<std::string>& args) {
  HostSwitches switches;
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    if (arg.rfind("--", 0) != 0 || PassesOn(arg)) {
      switches.rest.push_back(arg);
      continue;
    }
    if (arg == kQuiet) {
      switches.quiet = true;
      continue;
    }
    std::string value;
    if (arg == kSyntax) {
      if (i + 1 == args.size()) {
        switches.error = "--syntax needs one of " + SyntaxList();
        return switches;
      }
      // The next argument is the value whatever it looks like: "--syntax --quiet" is refused as
      // the unknown syntax '--quiet'.
      value = args[++i];
    } else if (arg.rfind(std::string(kSyntax) + "=", 0) == 0) {
      value = arg.substr(kSyntax.size() + 1);
    } else {
      switches.error =
          "unknown option '" + arg + "' (put -- before a file name that begins with --)";
      return switches;
    }
    // A later --syntax overrides an earlier one. "--syntax=" gives an empty value, which is
    // checked like any other.
    if (!FindSyntax(value, switches.syntax)) {
      switches.error = "unknown syntax '" + value + "': choose one of " + SyntaxList();
      return switches;
    }
  }
  switches.rest.insert(switches.rest.end(), args.begin() + long(i), args.end());
  return switches;
}

std::string CheckNameForSyntax(AsmSyntax syntax, const std::string& name) {
  // Any masm name passes here, and so does an empty name.
  if (syntax == AsmSyntax::Masm || name.empty()) return {};
  bool valid = IsIdentifierStart(name[0]);
  // Only ASCII letters, digits and _ pass: "2x" fails at its first character, and "a-b" fails at
  // the "-".
  for (char c : name) valid = valid && (IsIdentifierStart(c) || (c >= '0' && c <= '9'));
  if (valid) return {};
  return "the public name '" + name + "' cannot name " + std::string(kSyntaxNames[syntax]) +
         " symbols: use letters, digits and _, not beginning with a digit";
}

}  // namespace converter
