#pragma once
// 8.3 names: what DOS accepts in a name, how it normalises what a program typed, how
// find-first patterns match, and the short aliases under which host names that are not
// valid 8.3 names appear.
#include <array>
#include <cstdint>
#include <deque>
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
  // One host name given a DOS name. Records are never removed or changed (a name that
  // needs another DOS name gets a new record), so pointers to them stay good.
  struct Name {
    std::string host, dos;
    uint8_t tag = 0;     // the caller's byte for the entry (what kind it is)
    bool alias = false;  // `dos` is an alias, kept for this host name for good
    uint32_t seen = 0;   // the last Update that found the name present
  };
  struct Present {
    std::string host;
    uint8_t tag = 0;
  };

  FolderNames() = default;
  FolderNames(const FolderNames& other);
  FolderNames(FolderNames&&) = default;
  FolderNames& operator=(const FolderNames&) = delete;
  FolderNames& operator=(FolderNames&&) = default;

  // Brings the table to the folder's present host names (in any order, each once). The
  // strings of `present` may be taken.
  void Update(std::vector<Present>& present);
  void Update(const std::vector<std::string>& present);

  // The present name with that host name, or with that DOS name; nullptr when none.
  const Name* FindHost(std::string_view hostName) const;
  const Name* FindDos(std::string_view dosName) const;
  // The host name that carries `dosName` now or carried it last, or nullptr.
  const std::string* LastHostName(std::string_view dosName) const;
  // The present names, in no particular order.
  std::vector<const Name*> PresentNames() const;
  size_t size() const { return byDos_.size(); }

  // Shorthands of the above.
  const std::string* DosName(std::string_view hostName) const;
  const std::string* HostName(std::string_view dosName) const;

 private:
  bool Taken(std::string_view dosName) const;
  void Give(uint32_t id);
  uint32_t Record(std::string host, uint8_t tag, std::string dos, bool alias);
  // The host-name index is made when first asked for: a folder named once and then only
  // looked up by DOS names never needs it.
  void IndexHosts() const;
  std::string NextAlias(std::string_view hostName);

  std::deque<Name> names_;
  uint32_t serial_ = 0;
  mutable bool hostsIndexed_ = false;
  mutable std::unordered_map<std::string_view, uint32_t> byHost_;  // a host name's latest record
  std::unordered_map<std::string_view, uint32_t> byDos_;           // DOS name -> present record
  std::unordered_map<std::string_view, uint32_t> lastHolder_;      // DOS name -> its last record
  std::unordered_map<std::string_view, uint32_t> aliasOwner_;      // every alias given
  std::unordered_map<std::string, int> lastNumber_;  // per stem and extension: highest number
};

}  // namespace pc::dosname
