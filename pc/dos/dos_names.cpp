/*
 * Turns names typed by programs and names found on the host into DOS 8.3 names, and keeps a
 * per-folder table of them. The free functions normalise a typed component, test whether a host
 * name already is 8.3, and build and match the 11-byte directory form. FolderNames::Update is the
 * table's only writer: each call gets a new serial, a record counts as present while its `seen`
 * equals that serial, and byDos_, lastHolder_ and aliasOwner_ track present, released and reserved
 * DOS names. AssignDosNames is one Update on a fresh table.
 */
#include "pc/dos/dos_names.h"

#include <algorithm>
#include <unordered_set>

namespace pc::dosname {
namespace {

constexpr std::string_view kPunctuationAllowed = "!#$%&'()-@^_`{}~";
// An alias stem has at most 6 characters, leaving room in the 8-byte base for "~" and a one-digit
// number.
constexpr size_t kBaseLength = 8, kExtLength = 3, kAliasStem = 6;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string UpperString(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

bool IsWildcard(char c) {
  return c == '*' || c == '?';
}

// A host name part made fit for an alias: letters upper case, spaces and dots dropped,
// anything else DOS refuses turned into '_'.
std::string AliasChars(std::string_view part) {
  std::string out;
  for (char c : part) {
    if (c == ' ' || c == '.') continue;
    out += IsNameChar(c) ? Upper(c) : '_';
  }
  return out;
}

std::string MakeAlias(const std::string& stem, int number, const std::string& ext) {
  std::string suffix = "~" + std::to_string(number);
  // The stem shrinks as the number grows: ("PROGRA", 1, "TXT") gives "PROGRA~1.TXT", and
  // ("PROGRA", 10, "TXT") gives "PROGR~10.TXT".
  size_t room = kBaseLength > suffix.size() ? kBaseLength - suffix.size() : 0;
  size_t stemLength = std::min(stem.size(), room);
  std::string alias = stem.substr(0, stemLength) + suffix;
  if (!ext.empty()) alias += "." + ext;
  return alias;
}

}  // namespace

bool IsNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return kPunctuationAllowed.find(c) != std::string_view::npos;
}

// Every character is checked before truncation, so a refused byte past the eighth still refuses
// the name. "VeryLongName.lbmx" gives typed "VeryLong.lbm" and dos "VERYLONG.LBM". ".txt" fails on
// its empty base, "a.b.c" on its second dot, and "NAME." gives "NAME".
std::optional<TypedName> NormalizeTyped(std::string_view component, bool allowWildcards) {
  size_t dot = component.find('.');
  std::string_view base = component.substr(0, dot);
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : component.substr(dot + 1);
  if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  for (char c : component) {
    if (c == '.') continue;
    if (!IsNameChar(c) && !(allowWildcards && IsWildcard(c))) return std::nullopt;
  }
  base = base.substr(0, kBaseLength);
  ext = ext.substr(0, kExtLength);
  TypedName name;
  name.typed = std::string(base);
  if (!ext.empty()) name.typed += "." + std::string(ext);
  name.dos = UpperString(name.typed);
  return name;
}

// Unlike NormalizeTyped, a name that is too long is refused rather than cut. "readme.txt" gives
// "README.TXT", while "name." and "longername.txt" give nothing.
std::optional<std::string> PlainHostName(std::string_view hostName) {
  size_t dot = hostName.find('.');
  std::string_view base = hostName.substr(0, dot);
  if (base.empty() || base.size() > kBaseLength) return std::nullopt;
  if (dot != std::string_view::npos) {
    std::string_view ext = hostName.substr(dot + 1);
    if (ext.empty() || ext.size() > kExtLength) return std::nullopt;
  }
  for (char c : hostName) {
    if (c != '.' && !IsNameChar(c)) return std::nullopt;
  }
  return UpperString(hostName);
}

FcbName ToFcb(std::string_view name) {
  FcbName fcb;
  fcb.fill(' ');
  if (name == "." || name == "..") {
    std::copy(name.begin(), name.end(), fcb.begin());
    return fcb;
  }
  size_t dot = name.find('.');
  auto fill = [&](std::string_view part, size_t start, size_t length) {
    for (size_t i = 0; i < part.size() && i < length; ++i) {
      if (part[i] == '*') {
        std::fill(fcb.begin() + start + i, fcb.begin() + start + length, '?');
        return;
      }
      fcb[start + i] = Upper(part[i]);
    }
  };
  fill(name.substr(0, dot), 0, kBaseLength);
  if (dot != std::string_view::npos) fill(name.substr(dot + 1), kBaseLength, kExtLength);
  return fcb;
}

bool FcbMatches(const FcbName& pattern, const FcbName& name) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames) {
  FolderNames table;
  table.Update(hostNames);
  std::vector<std::string> result;
  result.reserve(hostNames.size());
  for (const std::string& name : hostNames) result.push_back(*table.DosName(name));
  return result;
}

void FolderNames::Update(const std::vector<std::string>& present) {
  std::vector<Present> copies;
  copies.reserve(present.size());
  for (const std::string& name : present) copies.push_back({name, 0});
  Update(copies);
}

void FolderNames::Update(std::vector<Present>& present) {
  // Records found by the previous Update have `seen == last`. Those found again move to the new
  // serial, and records left behind stop counting as present.
  const uint32_t last = serial_++;
  if (!names_.empty()) IndexHosts();
  if (byDos_.empty()) byDos_.reserve(present.size());
  std::vector<Present*> fresh;
  for (Present& entry : present) {
    auto known = hostsIndexed_ ? byHost_.find(entry.host) : byHost_.end();
    if (known != byHost_.end() && names_[known->second].seen == last) {
      Name& name = names_[known->second];
      name.seen = serial_;
      name.tag = entry.tag;
    } else {
      fresh.push_back(&entry);
    }
  }
  // Names gone from the folder give up their DOS names; an alias stays reserved.
  if (byDos_.size() + fresh.size() != present.size()) {
    for (auto it = byDos_.begin(); it != byDos_.end();) {
      if (names_[it->second].seen == serial_) {
        ++it;
        continue;
      }
      // lastHolder_ keeps the record so LastHostName can still answer. An alias stays in
      // aliasOwner_, so Taken goes on refusing it.
      lastHolder_[it->first] = it->second;
      it = byDos_.erase(it);
    }
  }
  if (fresh.empty()) return;
  // Names that come back first: each takes its own DOS name again where it can.
  std::vector<Present*> newcomers;
  newcomers.reserve(fresh.size());
  // A host name with an earlier record gets back its own alias, which is reserved for it, or its
  // plain name if nobody holds that name now.
  for (Present* entry : fresh) {
    auto known = hostsIndexed_ ? byHost_.find(entry->host) : byHost_.end();
    if (known != byHost_.end()) {
      Name& before = names_[known->second];
      if (before.alias || !Taken(before.dos)) {
        before.tag = entry->tag;
        Give(known->second);
        continue;
      }
    }
    newcomers.push_back(entry);
  }
  // Records with ids from here on were made in this Update, and only those can lose a plain name
  // to a case twin.
  const uint32_t firstNew = uint32_t(names_.size());
  std::vector<Present*> needAlias;
  std::deque<Present> displaced;  // plain names given up to a bytewise earlier case twin
  for (Present* entry : newcomers) {
    auto plain = PlainHostName(entry->host);
    if (!plain) {
      needAlias.push_back(entry);
      continue;
    }
    // Of new names that differ only in case, the bytewise first keeps the plain name.
    auto holder = byDos_.find(*plain);
    // Say "readme.txt" already holds "README.TXT" and "README.TXT" comes next. The newcomer is
    // bytewise smaller, because capital letters sort first, so it takes the plain name and the
    // other is queued for an alias. The deque keeps the queued copy's address stable while
    // needAlias points at it.
    if (holder != byDos_.end() && holder->second >= firstNew && !names_[holder->second].alias &&
        entry->host < names_[holder->second].host) {
      Name& other = names_[holder->second];
      needAlias.push_back(&displaced.emplace_back(Present{other.host, other.tag}));
      // With `seen` at 0, no later lookup or Update takes the old record as present.
      other.seen = 0;  // that record is left unused
      byDos_.erase(holder);
    }
    // Taken also counts every alias once given, so a plain name that equals an old alias gets an
    // alias of its own.
    if (Taken(*plain)) {
      needAlias.push_back(entry);
    } else {
      Give(Record(std::move(entry->host), entry->tag, std::move(*plain), false));
    }
  }
  // Aliases of one stem are numbered in the bytewise order of their host names.
  std::sort(needAlias.begin(), needAlias.end(),
            [](const Present* a, const Present* b) { return a->host < b->host; });
  for (Present* entry : needAlias) {
    std::string alias = NextAlias(entry->host);
    uint32_t id = Record(std::move(entry->host), entry->tag, std::move(alias), true);
    aliasOwner_[names_[id].dos] = id;
    Give(id);
  }
}

// The index keys are views into record strings, so they are rebuilt against this copy's records
// rather than copied. byHost_ is not copied, and it is built again when first needed.
FolderNames::FolderNames(const FolderNames& other)
    : names_(other.names_), serial_(other.serial_), lastNumber_(other.lastNumber_) {
  // The indexes name records by views into their strings: these records' strings.
  auto copy = [&](const auto& from, auto& to) {
    to.reserve(from.size());
    for (const auto& [key, id] : from) to.emplace(std::string_view(names_[id].dos), id);
  };
  copy(other.byDos_, byDos_);
  copy(other.lastHolder_, lastHolder_);
  copy(other.aliasOwner_, aliasOwner_);
}

void FolderNames::IndexHosts() const {
  if (hostsIndexed_) return;
  byHost_.reserve(names_.size());
  // Later ids overwrite earlier ones, so each host name maps to its newest record.
  for (uint32_t id = 0; id < names_.size(); ++id) byHost_[names_[id].host] = id;
  hostsIndexed_ = true;
}

// emplace_back on a deque leaves existing elements in place, so the views in the indexes and
// pointers handed out stay valid.
uint32_t FolderNames::Record(std::string host, uint8_t tag, std::string dos, bool alias) {
  Name& name = names_.emplace_back();
  name.host = std::move(host);
  name.dos = std::move(dos);
  name.tag = tag;
  name.alias = alias;
  uint32_t id = uint32_t(names_.size() - 1);
  if (hostsIndexed_) byHost_[name.host] = id;
  return id;
}

void FolderNames::Give(uint32_t id) {
  Name& name = names_[id];
  name.seen = serial_;
  byDos_[name.dos] = id;
}

const FolderNames::Name* FolderNames::FindHost(std::string_view hostName) const {
  IndexHosts();
  auto found = byHost_.find(hostName);
  // A record that the latest Update did not see is reported as absent.
  if (found == byHost_.end() || names_[found->second].seen != serial_) return nullptr;
  return &names_[found->second];
}

const FolderNames::Name* FolderNames::FindDos(std::string_view dosName) const {
  auto found = byDos_.find(dosName);
  return found == byDos_.end() ? nullptr : &names_[found->second];
}

const std::string* FolderNames::LastHostName(std::string_view dosName) const {
  if (const Name* present = FindDos(dosName)) return &present->host;
  auto found = lastHolder_.find(dosName);
  return found == lastHolder_.end() ? nullptr : &names_[found->second].host;
}

std::vector<const FolderNames::Name*> FolderNames::PresentNames() const {
  std::vector<const Name*> present;
  present.reserve(byDos_.size());
  for (const auto& [dos, id] : byDos_) present.push_back(&names_[id]);
  return present;
}

const std::string* FolderNames::DosName(std::string_view hostName) const {
  const Name* name = FindHost(hostName);
  return name ? &name->dos : nullptr;
}

const std::string* FolderNames::HostName(std::string_view dosName) const {
  const Name* name = FindDos(dosName);
  return name ? &name->host : nullptr;
}

bool FolderNames::Taken(std::string_view dosName) const {
  return byDos_.count(dosName) || aliasOwner_.count(dosName);
}

// Leading dots are dropped and the last dot splits the extension. ".profile" becomes "PROFIL~1",
// and "my file.tar.gz" becomes "MYFILE~1.GZ", because spaces and inner dots are removed.
std::string FolderNames::NextAlias(std::string_view hostName) {
  std::string_view name = hostName;
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  size_t lastDot = name.rfind('.');
  std::string stem = AliasChars(name.substr(0, lastDot)).substr(0, kAliasStem);
  std::string ext = lastDot == std::string_view::npos
                        ? std::string()
                        : AliasChars(name.substr(lastDot + 1)).substr(0, kExtLength);
  // A name made only of dots, such as "...", leaves an empty stem, and "_" is used instead.
  if (stem.empty()) stem = "_";
  // The counter is kept per "STEM.EXT", so numbers go on rising and a freed number is never handed
  // out again.
  int& number = lastNumber_[stem + "." + ext];
  std::string alias;
  do {
    alias = MakeAlias(stem, ++number, ext);
  } while (Taken(alias));
  return alias;
}

}  // namespace pc::dosname
