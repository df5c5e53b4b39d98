#include "pc/dos/dos_names.h"

#include <algorithm>
#include <unordered_set>

namespace pc::dosname {
namespace {

constexpr std::string_view kPunctuationAllowed = "!#$%&'()-@^_`{}~";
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
  std::unordered_set<std::string_view> now(present.begin(), present.end());
  for (auto it = dosOf_.begin(); it != dosOf_.end();) {
    if (now.count(it->first)) {
      ++it;
      continue;
    }
    hostOf_.erase(it->second);
    it = dosOf_.erase(it);
  }
  std::vector<const std::string*> fresh;
  for (const std::string& name : present) {
    if (!dosOf_.count(name)) fresh.push_back(&name);
  }
  if (fresh.empty()) return;
  // Bytewise order: of names that differ only in case the first keeps the plain name,
  // and aliases of one stem are numbered in the order of their host names.
  std::sort(fresh.begin(), fresh.end(),
            [](const std::string* a, const std::string* b) { return *a < *b; });
  std::vector<const std::string*> needAlias;
  for (const std::string* name : fresh) {
    auto alias = aliasOf_.find(*name);
    if (alias != aliasOf_.end()) {
      Give(*name, alias->second);  // its own alias, kept for it while it was away
      continue;
    }
    auto plain = PlainHostName(*name);
    if (plain && !Taken(*plain)) {
      Give(*name, *plain);
    } else {
      needAlias.push_back(name);
    }
  }
  for (const std::string* name : needAlias) Give(*name, NextAlias(*name));
}

const std::string* FolderNames::DosName(const std::string& hostName) const {
  auto found = dosOf_.find(hostName);
  return found == dosOf_.end() ? nullptr : &found->second;
}

const std::string* FolderNames::HostName(const std::string& dosName) const {
  auto found = hostOf_.find(dosName);
  return found == hostOf_.end() ? nullptr : &found->second;
}

const std::string* FolderNames::LastHostName(const std::string& dosName) const {
  auto found = lastHost_.find(dosName);
  return found == lastHost_.end() ? nullptr : &found->second;
}

bool FolderNames::Taken(const std::string& dosName) const {
  return hostOf_.count(dosName) || aliasOwner_.count(dosName);
}

void FolderNames::Give(const std::string& hostName, const std::string& dosName) {
  dosOf_[hostName] = dosName;
  hostOf_[dosName] = hostName;
  lastHost_[dosName] = hostName;
}

std::string FolderNames::NextAlias(const std::string& hostName) {
  std::string_view name = hostName;
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  size_t lastDot = name.rfind('.');
  std::string stem = AliasChars(name.substr(0, lastDot)).substr(0, kAliasStem);
  std::string ext = lastDot == std::string_view::npos
                        ? std::string()
                        : AliasChars(name.substr(lastDot + 1)).substr(0, kExtLength);
  if (stem.empty()) stem = "_";
  int& number = lastNumber_[stem + "." + ext];
  std::string alias;
  do {
    alias = MakeAlias(stem, ++number, ext);
  } while (Taken(alias));
  aliasOf_[hostName] = alias;
  aliasOwner_[alias] = hostName;
  return alias;
}

}  // namespace pc::dosname
