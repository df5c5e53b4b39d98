#pragma once
// 8.3 names: what DOS accepts in a name, how it normalises what a program typed, how
// find-first patterns match, and the short aliases under which host names that are not
// valid 8.3 names appear.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dosname {

// A byte DOS accepts in a base name or extension (reserved characters, space, control
// characters and bytes from 80h up are refused: host names are UTF-8, not code page 437).
bool IsNameChar(char c);

struct TypedName {
  std::string dos;    // upper case, truncated to 8.3 as DOS does: "VERYLONG.LBM"
  std::string typed;  // the same name with the case the program typed: "VeryLong.lbm"
};

// A name component given by a program. DOS truncates a base longer than 8 and an
// extension longer than 3; it refuses an empty base, a second dot and reserved
// characters. With allowWildcards, '*' and '?' pass (find-first patterns).
std::optional<TypedName> NormalizeTyped(std::string_view component, bool allowWildcards);

// The upper-case 8.3 form of a host name that already is a valid 8.3 name.
std::optional<std::string> PlainHostName(std::string_view hostName);

// The 11-byte directory form ("NAME    EXT") of a DOS name or a pattern; a '*' fills
// the rest of its part with '?'.
using FcbName = std::array<char, 11>;
FcbName ToFcb(std::string_view name);
bool FcbMatches(const FcbName& pattern, const FcbName& name);

// The DOS names of a folder's host entries, in the order given. A valid 8.3 name keeps
// its name; the others, and all but the bytewise first of names that differ only in
// case, get aliases STEM~N.EXT numbered in bytewise order of the host names that share
// a stem and extension, skipping names already taken. The result depends only on the
// set of names, never on the order the host lists them in.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames);

}  // namespace pc::dosname
