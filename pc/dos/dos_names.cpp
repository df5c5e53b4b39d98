#include "pc/dos/dos_names.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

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
  size_t stemLength = std::min(stem.size(), kBaseLength - suffix.size());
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
  std::vector<std::string> result(hostNames.size());
  std::set<std::string> taken;
  std::vector<size_t> needAlias;

  std::map<std::string, std::vector<size_t>> byPlainName;
  for (size_t i = 0; i < hostNames.size(); ++i) {
    if (auto plain = PlainHostName(hostNames[i])) {
      byPlainName[*plain].push_back(i);
    } else {
      needAlias.push_back(i);
    }
  }
  for (auto& [plain, indices] : byPlainName) {
    auto first = *std::min_element(indices.begin(), indices.end(),
                                   [&](size_t a, size_t b) { return hostNames[a] < hostNames[b]; });
    result[first] = plain;
    taken.insert(plain);
    for (size_t i : indices) {
      if (i != first) needAlias.push_back(i);
    }
  }

  struct Candidate {
    std::string stem, ext;
    size_t index;
  };
  std::vector<Candidate> candidates;
  for (size_t i : needAlias) {
    std::string_view name = hostNames[i];
    while (!name.empty() && name.front() == '.') name.remove_prefix(1);
    size_t lastDot = name.rfind('.');
    std::string stem = AliasChars(name.substr(0, lastDot)).substr(0, kAliasStem);
    std::string ext = lastDot == std::string_view::npos
                          ? std::string()
                          : AliasChars(name.substr(lastDot + 1)).substr(0, kExtLength);
    if (stem.empty()) stem = "_";
    candidates.push_back({stem, ext, i});
  }
  std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    return std::tie(a.stem, a.ext, hostNames[a.index]) <
           std::tie(b.stem, b.ext, hostNames[b.index]);
  });
  int number = 0;
  for (size_t k = 0; k < candidates.size(); ++k) {
    const Candidate& c = candidates[k];
    bool newGroup = k == 0 || c.stem != candidates[k - 1].stem || c.ext != candidates[k - 1].ext;
    if (newGroup) number = 0;
    std::string alias;
    do {
      alias = MakeAlias(c.stem, ++number, c.ext);
    } while (taken.count(alias));
    taken.insert(alias);
    result[c.index] = alias;
  }
  return result;
}

}  // namespace pc::dosname
