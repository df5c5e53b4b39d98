#pragma once
// 8.3 names: what DOS accepts in a name, how it normalises what a program typed, how
// find-first patterns match, and the short aliases under which host names that are not
// valid 8.3 names appear.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The DOS names of one host folder for the life of a mount. The first Update names the
// folder as AssignDosNames does. After that a host name keeps its DOS name while it is
// there, and an alias, once given, never names another host file: names that appear
// later get the next free number, and a host name that comes back gets its own alias
// again. A DOS name also remembers the host name that last carried it, so that a file
// made under an alias (or a plain name in another case) is made under that host name.
class FolderNames {
 public:
  // Brings the table to the folder's present host names (in any order).
  void Update(const std::vector<std::string>& present);
  // The DOS name of a present host name, or nullptr.
  const std::string* DosName(const std::string& hostName) const;
  // The present host name shown under a DOS name, or nullptr.
  const std::string* HostName(const std::string& dosName) const;
  // The host name that last carried `dosName` in this folder, or nullptr.
  const std::string* LastHostName(const std::string& dosName) const;
  size_t size() const { return dosOf_.size(); }

 private:
  bool Taken(const std::string& dosName) const;
  void Give(const std::string& hostName, const std::string& dosName);
  std::string NextAlias(const std::string& hostName);

  std::unordered_map<std::string, std::string> dosOf_;       // present host name -> DOS name
  std::unordered_map<std::string, std::string> hostOf_;      // DOS name -> present host name
  std::unordered_map<std::string, std::string> aliasOf_;     // every alias given, by host name
  std::unordered_map<std::string, std::string> aliasOwner_;  // and by alias
  std::unordered_map<std::string, std::string> lastHost_;    // DOS name -> its last host name
  std::map<std::string, int> lastNumber_;  // per stem and extension: the highest alias number
};

}  // namespace pc::dosname
