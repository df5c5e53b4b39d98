// DOS paths on host folders: drive letters, both slashes, '.', '..', case, names DOS
// refuses, aliases of long host names, links that lead outside, and the current
// directory per drive with the format of function 47h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "pc/dos/dos.h"
#include "tests/pc/dos_test_fixture.h"

namespace pc {
namespace {

using dostest::DosFixture;
namespace fs = std::filesystem;

class DosPaths : public DosFixture {
 protected:
  void SetUp() override {
    WriteHostFile(cFolder / "ROOT.TXT", "root");
    WriteHostFile(cFolder / "Pictures" / "cat.lbm", "cat");
    WriteHostFile(cFolder / "Pictures" / "Holiday Photo.lbm", "holiday");
    WriteHostFile(cFolder / "Pictures" / "deep" / "x.txt", "deep");
    WriteHostFile(root / "outside" / "secret.txt", "secret");
    WriteHostFile(root / "d" / "ondrive.txt", "d");
    fs::create_symlink(root / "outside", cFolder / "escape");
    fs::create_symlink(root / "outside" / "secret.txt", cFolder / "secret.txt");
    fs::create_symlink(cFolder / "ROOT.TXT", cFolder / "inside.txt");
    Boot({MountOf('C', cFolder), MountOf('D', root / "d")});
  }

  // The file's contents read through DOS, or "error " and the DOS error.
  std::string ReadThroughDos(const char* path) {
    auto opened = dos().Open(path, 0);
    if (!opened.ok()) return "error " + DosErrorText(opened.error);
    uint8_t buffer[64] = {};
    auto read = dos().Read(opened.value, buffer, sizeof buffer);
    dos().Close(opened.value);
    return std::string(reinterpret_cast<char*>(buffer), read.value);
  }

  std::string CurrentDirectory(uint8_t drive = 0) {
    char buffer[80];
    std::memset(buffer, 'X', sizeof buffer);
    auto result = dos().GetCurrentDirectory(drive, buffer);
    if (!result.ok()) return "error " + DosErrorText(result.error);
    return buffer;
  }
};

struct PathCase {
  const char* path;
  const char* expected;  // contents, or "error " and the DOS error
};

TEST_F(DosPaths, ResolvesInsideTheDriveOnly) {
  ASSERT_TRUE(dos().ChangeDirectory("\\PICTURES").ok());
  const PathCase cases[] = {
      {"CAT.LBM", "cat"},
      {"cat.lbm", "cat"},
      {"Cat.Lbm", "cat"},
      {".\\CAT.LBM", "cat"},
      {"..\\ROOT.TXT", "root"},
      {"..\\..\\..\\ROOT.TXT", "root"},  // '..' at the root stays there
      {"\\..\\ROOT.TXT", "root"},
      {"C:\\PICTURES\\CAT.LBM", "cat"},
      {"c:/pictures/cat.lbm", "cat"},
      {"C:\\Pictures/Deep\\X.TXT", "deep"},
      {"C:CAT.LBM", "cat"},  // drive without a path: that drive's current directory
      {"D:ONDRIVE.TXT", "d"},
      {"d:\\ondrive.txt", "d"},
      {"HOLIDA~1.LBM", "holiday"},  // a long host name is reached by its alias
      {"HOLIDAY PHOTO.LBM", "error FileNotFound (02h)"},
      {"\\INSIDE.TXT", "root"},                      // a link inside the drive is followed
      {"\\SECRET.TXT", "error FileNotFound (02h)"},  // a link leading outside does not exist
      {"\\ESCAPE\\SECRET.TXT", "error PathNotFound (03h)"},
      {"C:\\..\\outside\\secret.txt", "error PathNotFound (03h)"},
      {"/tmp/x", "error PathNotFound (03h)"},
      {"NOPE.TXT", "error FileNotFound (02h)"},
      {"NODIR\\CAT.LBM", "error PathNotFound (03h)"},
      {"CAT.LBM\\X", "error PathNotFound (03h)"},
      {"Q:\\CAT.LBM", "error PathNotFound (03h)"},
      {"", "error FileNotFound (02h)"},
      {"C:\\", "error FileNotFound (02h)"},
      {"CAT?.LBM", "error FileNotFound (02h)"},
      {"C\\\\CAT.LBM", "error PathNotFound (03h)"},
      {"A+B.LBM", "error FileNotFound (02h)"},
      {"PIC|TURES\\CAT.LBM", "error PathNotFound (03h)"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(ReadThroughDos(c.path), c.expected) << c.path;
}

TEST_F(DosPaths, NamesDosRefusesCannotBeCreated) {
  const char* refused[] = {"",      "A*.TXT", "A?.TXT", "A<B",         "A>B", "A|B",
                           "A\"B",  "A+B",    "A=B",    "A;B",         "A,B", "[AB]",
                           "A.B.C", ".TXT",   "A B",    "NODIR\\A.TXT"};
  for (const char* name : refused) {
    auto created = dos().Create(name, 0);
    EXPECT_EQ(created.error, DosError::PathNotFound) << name;
  }
  size_t entries = std::distance(fs::directory_iterator(cFolder), fs::directory_iterator());
  EXPECT_EQ(entries, 5u);  // ROOT.TXT, Pictures, escape, secret.txt, inside.txt: nothing new
}

TEST_F(DosPaths, NewFilesKeepTheTypedCaseTruncatedTo83) {
  for (const char* name : {"new.lbm", "VeryLongName.lbmx"}) {
    auto created = dos().Create(name, 0);
    ASSERT_TRUE(created.ok()) << name;
    dos().Close(created.value);
  }
  EXPECT_TRUE(fs::exists(cFolder / "new.lbm"));
  EXPECT_TRUE(fs::exists(cFolder / "VeryLong.lbm"));
  EXPECT_EQ(ReadThroughDos("VERYLONG.LBM"), "");
  // Creating an existing name in another case replaces that file, makes no second one.
  auto again = dos().Create("NEW.LBM", 0);
  ASSERT_TRUE(again.ok());
  dos().Close(again.value);
  EXPECT_FALSE(fs::exists(cFolder / "NEW.LBM"));
}

TEST_F(DosPaths, CreateNeverFollowsALinkOutOfTheDrive) {
  fs::create_symlink(root / "outside" / "planted.txt", cFolder / "planted.txt");
  // The link is not listed, but its host name is taken: creating it is refused.
  EXPECT_EQ(dos().Create("planted.txt", 0).error, DosError::AccessDenied);
  EXPECT_FALSE(fs::exists(root / "outside" / "planted.txt"));
  EXPECT_TRUE(dos().Create("\\ESCAPE\\NEW.TXT", 0).error == DosError::PathNotFound);
  EXPECT_EQ(dos().Rename("ROOT.TXT", "\\ESCAPE\\ROOT.TXT").error, DosError::PathNotFound);
  EXPECT_TRUE(fs::exists(cFolder / "ROOT.TXT"));
}

TEST_F(DosPaths, CurrentDirectoryPerDriveIn47hFormat) {
  EXPECT_EQ(CurrentDirectory(), "");  // the root: an empty text, no backslash
  ASSERT_TRUE(dos().ChangeDirectory("pictures\\deep").ok());
  EXPECT_EQ(CurrentDirectory(), "PICTURES\\DEEP");
  EXPECT_EQ(CurrentDirectory(3), "PICTURES\\DEEP");
  ASSERT_TRUE(dos().ChangeDirectory("..").ok());
  EXPECT_EQ(CurrentDirectory(), "PICTURES");
  ASSERT_TRUE(dos().ChangeDirectory(".").ok());
  EXPECT_EQ(CurrentDirectory(), "PICTURES");

  // Changing D:'s directory does not change the current drive or C:'s directory.
  fs::create_directories(root / "d" / "sub");
  ASSERT_TRUE(dos().ChangeDirectory("D:\\SUB").ok());
  EXPECT_EQ(dos().CurrentDrive(), 2);
  EXPECT_EQ(CurrentDirectory(4), "SUB");
  EXPECT_EQ(CurrentDirectory(), "PICTURES");
  dos().SelectDrive(3);
  EXPECT_EQ(CurrentDirectory(), "SUB");
  EXPECT_EQ(ReadThroughDos("..\\ONDRIVE.TXT"), "d");

  EXPECT_EQ(dos().ChangeDirectory("C:\\NODIR").error, DosError::PathNotFound);
  EXPECT_EQ(dos().ChangeDirectory("C:\\ROOT.TXT").error, DosError::PathNotFound);
  EXPECT_EQ(dos().ChangeDirectory("C:\\ESCAPE").error, DosError::PathNotFound);
  EXPECT_EQ(dos().ChangeDirectory("Q:\\").error, DosError::PathNotFound);
  EXPECT_EQ(CurrentDirectory(17), "error InvalidDrive (0Fh)");  // Q: does not exist
  EXPECT_EQ(CurrentDirectory(1), "");                           // A: exists; no disk access for 47h
  ASSERT_TRUE(dos().ChangeDirectory("C:\\").ok());
  EXPECT_EQ(CurrentDirectory(3), "");
}

TEST_F(DosPaths, DirectoryTextStaysWithin64Bytes) {
  // 5 * 9 + 12 + 6 = 63 characters below the root: the longest text DOS keeps.
  std::vector<std::string> levels = {"AAAAAAAA", "BBBBBBBB",     "CCCCCCCC", "DDDDDDDD",
                                     "EEEEEEEE", "FFFFFFFF.GGG", "HHHHH"};
  std::string text;
  fs::path deep = cFolder;
  for (const std::string& level : levels) {
    text += (text.empty() ? "" : "\\") + level;
    deep /= level;
  }
  ASSERT_EQ(text.size(), 63u);
  fs::create_directories(deep / "Z");
  ASSERT_TRUE(dos().ChangeDirectory(("\\" + text).c_str()).ok());
  char buffer[80];
  std::memset(buffer, 'X', sizeof buffer);
  ASSERT_TRUE(dos().GetCurrentDirectory(0, buffer).ok());
  EXPECT_EQ(std::string(buffer), text);
  EXPECT_EQ(buffer[64], 'X');  // 63 characters and the NUL: nothing beyond 64 bytes

  EXPECT_EQ(dos().ChangeDirectory("Z").error, DosError::PathNotFound);  // 65 characters
  std::memset(buffer, 'X', sizeof buffer);
  dos().GetCurrentDirectory(0, buffer);
  EXPECT_EQ(std::string(buffer), text);
}

// An alias names one host file for the life of the mount, whatever the host and DOS add
// and remove; writing or renaming to an alias makes the host file it named, long name kept.
TEST_F(DosPaths, AnAliasKeepsItsFileForTheLifeOfTheMount) {
  fs::path album = cFolder / "Album";
  WriteHostFile(album / "holiday photo 1.lbm", "one");
  WriteHostFile(album / "holiday photo 2.lbm", "two");
  ASSERT_TRUE(dos().ChangeDirectory("ALBUM").ok());
  EXPECT_EQ(ReadThroughDos("HOLIDA~1.LBM"), "one");
  EXPECT_EQ(ReadThroughDos("HOLIDA~2.LBM"), "two");

  ASSERT_TRUE(dos().Delete("HOLIDA~1.LBM").ok());
  EXPECT_EQ(ReadThroughDos("HOLIDA~2.LBM"), "two");
  EXPECT_EQ(ReadThroughDos("HOLIDA~1.LBM"), "error FileNotFound (02h)");
  WriteHostFile(album / "holiday photo 0.lbm", "zero");  // bytewise first, but new
  EXPECT_EQ(ReadThroughDos("HOLIDA~2.LBM"), "two");
  EXPECT_EQ(ReadThroughDos("HOLIDA~3.LBM"), "zero");

  auto created = dos().Create("holida~1.lbm", 0);
  ASSERT_TRUE(created.ok());
  dos().Write(created.value, reinterpret_cast<const uint8_t*>("new one"), 7);
  dos().Close(created.value);
  EXPECT_EQ(ReadHostFile(album / "holiday photo 1.lbm"), "new one");
  ASSERT_TRUE(dos().Rename("HOLIDA~2.LBM", "TWO.BAK").ok());
  EXPECT_EQ(ReadThroughDos("TWO.BAK"), "two");
  ASSERT_TRUE(dos().Rename("TWO.BAK", "HOLIDA~2.LBM").ok());
  EXPECT_EQ(ReadThroughDos("HOLIDA~2.LBM"), "two");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(album)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"holiday photo 0.lbm", "holiday photo 1.lbm",
                                             "holiday photo 2.lbm"}));
}

// The host swaps the current directory (and a folder on the way) for a link to a folder
// outside the drive: every call now finds no folder there, and nothing outside changes.
TEST_F(DosPaths, AFolderSwappedForALinkCannotLeadOut) {
  WriteHostFile(root / "outside" / "OUT.TXT", "out");
  ASSERT_TRUE(dos().ChangeDirectory("PICTURES").ok());
  EXPECT_EQ(ReadThroughDos("CAT.LBM"), "cat");
  fs::rename(cFolder / "Pictures", cFolder / "Kept");
  fs::create_symlink(root / "outside", cFolder / "Pictures");

  uint8_t dta[Dos::kDtaSize];
  dos().SetDta(dta);
  struct Case {
    const char* what;
    std::function<DosError()> call;
  };
  const Case cases[] = {
      {"open", [&] { return dos().Open("SECRET.TXT", 0).error; }},
      {"open by path", [&] { return dos().Open("\\PICTURES\\SECRET.TXT", 0).error; }},
      {"create", [&] { return dos().Create("NEW.TXT", 0).error; }},
      {"create new", [&] { return dos().CreateNew("NEW.TXT", 0).error; }},
      {"delete", [&] { return dos().Delete("OUT.TXT").error; }},
      {"rename", [&] { return dos().Rename("OUT.TXT", "MOVED.TXT").error; }},
      {"find", [&] { return dos().FindFirst("*.*", 0).error; }},
      {"change directory", [&] { return dos().ChangeDirectory("\\PICTURES").error; }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), DosError::PathNotFound) << c.what;
  EXPECT_EQ(ReadHostFile(root / "outside" / "OUT.TXT"), "out");
  EXPECT_EQ(ReadHostFile(root / "outside" / "secret.txt"), "secret");
  EXPECT_FALSE(fs::exists(root / "outside" / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(root / "outside" / "MOVED.TXT"));
  // What stays inside the drive is still there.
  EXPECT_EQ(ReadThroughDos("\\KEPT\\CAT.LBM"), "cat");
  ASSERT_TRUE(dos().ChangeDirectory("..").ok());
  EXPECT_EQ(ReadThroughDos("ROOT.TXT"), "root");
}

}  // namespace
}  // namespace pc
