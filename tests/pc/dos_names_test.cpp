// 8.3 names: normalising what a program types, pattern matching, and the short aliases
// of host names, which must not depend on the order the host lists a folder in.
#include "pc/dos/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>

#include "pc/dos/host_directory.h"
#include "tests/pc/dos_test_fixture.h"

namespace pc {
namespace {

using namespace dosname;
namespace fs = std::filesystem;

struct TypedCase {
  const char* typed;
  const char* dos;   // nullptr: refused
  const char* kept;  // the name as created on the host
};

TEST(DosNames, NormalizesTypedNamesAsDosDoes) {
  const TypedCase cases[] = {
      {"picture.lbm", "PICTURE.LBM", "picture.lbm"},
      {"VeryLongName.lbmx", "VERYLONG.LBM", "VeryLong.lbm"},  // DOS truncates
      {"a", "A", "a"},
      {"name.", "NAME", "name"},
      {"x_1!#~.{}", "X_1!#~.{}", "x_1!#~.{}"},
      {"", nullptr, nullptr},
      {".lbm", nullptr, nullptr},
      {"a.b.c", nullptr, nullptr},
      {"a b.txt", nullptr, nullptr},
      {"a+b", nullptr, nullptr},
      {"a=b", nullptr, nullptr},
      {"a;b", nullptr, nullptr},
      {"a,b", nullptr, nullptr},
      {"[a]", nullptr, nullptr},
      {"a<b", nullptr, nullptr},
      {"a|b", nullptr, nullptr},
      {"a\"b", nullptr, nullptr},
      {"*.lbm", nullptr, nullptr},  // wildcards only in patterns
      {"caf\xc3\xa9", nullptr, nullptr},
  };
  for (const TypedCase& c : cases) {
    auto name = NormalizeTyped(c.typed, false);
    if (!c.dos) {
      EXPECT_FALSE(name) << c.typed;
      continue;
    }
    ASSERT_TRUE(name) << c.typed;
    EXPECT_EQ(name->dos, c.dos) << c.typed;
    EXPECT_EQ(name->typed, c.kept) << c.typed;
  }
  EXPECT_EQ(NormalizeTyped("*.lbm", true)->dos, "*.LBM");
}

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(DosNames, PatternsMatchLikeDirectorySearch) {
  const MatchCase cases[] = {
      {"*.*", "PICTURE.LBM", true},
      {"*.*", "README", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.LBM", "PICTURE.LBM", true},
      {"*.LBM", "PICTURE.LB", false},
      {"*.LBM", "..", false},
      {"*", "README", true},
      {"*", "PICTURE.LBM", false},
      {"P?C*.L?M", "PICTURE.LBM", true},
      {"P?C*.L?M", "PACK.LAM", true},
      {"P?C*.L?M", "PICK.LBX", false},
      {"PIC", "PICTURE", false},
      {"PICT*URE.*", "PICTABC.X", true},  // DOS ignores what follows a '*'
      {"????????.???", "A.B", true},
      {"A?.*", "A.TXT", true},  // '?' matches a blank
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(FcbMatches(ToFcb(c.pattern), ToFcb(c.name)), c.matches)
        << c.pattern << " vs " << c.name;
  }
}

TEST(DosNames, AliasesDependOnTheSetOfNamesNotTheirOrder) {
  std::vector<std::string> names = {"longname one.lbm", "longname two.lbm", "Longname3.lbm",
                                    "README",           "readme",           "LONGNA~1.LBM",
                                    ".hidden",          "archive.tar.gz",   "x.jpeg"};
  std::sort(names.begin(), names.end());
  std::map<std::string, std::string> first;
  auto assigned = AssignDosNames(names);
  for (size_t i = 0; i < names.size(); ++i) first[names[i]] = assigned[i];

  EXPECT_EQ(first["README"], "README");  // bytewise first of the case twins
  EXPECT_EQ(first["readme"], "README~1");
  EXPECT_EQ(first["LONGNA~1.LBM"], "LONGNA~1.LBM");   // a real 8.3 name keeps it
  EXPECT_EQ(first["Longname3.lbm"], "LONGNA~2.LBM");  // bytewise order within the stem
  EXPECT_EQ(first["longname one.lbm"], "LONGNA~3.LBM");
  EXPECT_EQ(first["longname two.lbm"], "LONGNA~4.LBM");
  EXPECT_EQ(first[".hidden"], "HIDDEN~1");
  EXPECT_EQ(first["archive.tar.gz"], "ARCHIV~1.GZ");
  EXPECT_EQ(first["x.jpeg"], "X~1.JPE");

  std::vector<std::string> shuffled = names;
  for (int round = 0; round < 6; ++round) {
    std::rotate(shuffled.begin(), shuffled.begin() + 1 + round % 3, shuffled.end());
    if (round % 2) std::reverse(shuffled.begin(), shuffled.end());
    auto again = AssignDosNames(shuffled);
    for (size_t i = 0; i < shuffled.size(); ++i) {
      EXPECT_EQ(again[i], first[shuffled[i]]) << shuffled[i];
    }
  }
}

TEST(DosNames, TenthAliasShortensTheStem) {
  std::vector<std::string> names;
  for (int i = 0; i < 11; ++i) names.push_back("long file " + std::to_string(100 + i) + ".txt");
  auto assigned = AssignDosNames(names);
  EXPECT_EQ(assigned[0], "LONGFI~1.TXT");
  EXPECT_EQ(assigned[8], "LONGFI~9.TXT");
  EXPECT_EQ(assigned[9], "LONGF~10.TXT");
  EXPECT_EQ(assigned[10], "LONGF~11.TXT");
}

// A folder's names over a mount: each step gives the host names present then, and the
// DOS names expected for them. An alias never moves to another file; new names take the
// next free number; a name that comes back has its own alias again.
TEST(DosNames, AFolderKeepsItsAliasesWhileNamesComeAndGo) {
  struct Step {
    std::vector<std::string> present;
    std::map<std::string, std::string> expected;  // host name -> DOS name
  };
  const Step steps[] = {
      {{"holiday photo 1.lbm", "holiday photo 2.lbm"},
       {{"holiday photo 1.lbm", "HOLIDA~1.LBM"}, {"holiday photo 2.lbm", "HOLIDA~2.LBM"}}},
      {{"holiday photo 2.lbm"}, {{"holiday photo 2.lbm", "HOLIDA~2.LBM"}}},
      {{"holiday photo 0.lbm", "holiday photo 2.lbm", "holiday photo 3.lbm"},
       {{"holiday photo 0.lbm", "HOLIDA~3.LBM"},
        {"holiday photo 2.lbm", "HOLIDA~2.LBM"},
        {"holiday photo 3.lbm", "HOLIDA~4.LBM"}}},
      {{"holiday photo 1.lbm", "holiday photo 2.lbm", "HOLIDA~5.LBM", "HOLIDA~1.LBM"},
       {{"holiday photo 1.lbm", "HOLIDA~1.LBM"},
        {"holiday photo 2.lbm", "HOLIDA~2.LBM"},
        {"HOLIDA~5.LBM", "HOLIDA~5.LBM"},    // a free name: the file's own
        {"HOLIDA~1.LBM", "HOLIDA~6.LBM"}}},  // an alias given before: never someone else's
      {{"readme"}, {{"readme", "README"}}},
      // The bytewise first of case twins has the plain name only when both come at once.
      {{"readme", "README"}, {{"readme", "README"}, {"README", "README~1"}}},
      {{"README"}, {{"README", "README~1"}}},
  };
  FolderNames table;
  for (size_t i = 0; i < std::size(steps); ++i) {
    table.Update(steps[i].present);
    EXPECT_EQ(table.size(), steps[i].present.size()) << "step " << i;
    for (const auto& [host, dos] : steps[i].expected) {
      const std::string* given = table.DosName(host);
      ASSERT_TRUE(given) << "step " << i << ": " << host;
      EXPECT_EQ(*given, dos) << "step " << i << ": " << host;
      ASSERT_TRUE(table.HostName(dos)) << "step " << i << ": " << dos;
      EXPECT_EQ(*table.HostName(dos), host) << "step " << i;
    }
  }
  // A DOS name remembers the host name that carried it last, present or not.
  EXPECT_EQ(*table.LastHostName("HOLIDA~3.LBM"), "holiday photo 0.lbm");
  EXPECT_EQ(*table.LastHostName("README"), "readme");
  EXPECT_EQ(table.LastHostName("OTHER.LBM"), nullptr);
}

class HostListing : public dostest::DosFixture {};

// The same names created on the host in two different orders get the same aliases.
TEST_F(HostListing, AliasesAreStableWhateverTheCreationOrder) {
  const std::vector<std::string> names = {"Long Picture B.lbm", "long picture a.lbm",
                                          "Long_Picture.lbm", "short.lbm"};
  auto aliasesAfterCreating = [&](std::vector<std::string> order, const char* folder) {
    fs::path dir = root / folder;
    for (const std::string& name : order) WriteHostFile(dir / name, "x");
    std::map<std::string, std::string> result;
    for (const DirEntry& e : ListHostDirectory(dir, fs::canonical(root), false)) {
      result[e.hostName] = e.dosName;
    }
    return result;
  };
  auto forward = aliasesAfterCreating(names, "one");
  auto backward = aliasesAfterCreating({names.rbegin(), names.rend()}, "two");
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward["short.lbm"], "SHORT.LBM");
  EXPECT_EQ(forward["Long Picture B.lbm"], "LONGPI~1.LBM");
  EXPECT_EQ(forward["Long_Picture.lbm"], "LONG_P~1.LBM");
  EXPECT_EQ(forward["long picture a.lbm"], "LONGPI~2.LBM");
}

}  // namespace
}  // namespace pc
