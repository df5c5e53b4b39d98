// Find-first/find-next into the disk transfer area: the 43-byte record, attribute
// filtering, "." and ".." only in subdirectories, wildcards, and the errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pc/dos/dos.h"
#include "tests/pc/dos_test_fixture.h"

namespace pc {
namespace {

using dostest::DosFixture;
namespace fs = std::filesystem;

class DosFind : public DosFixture {
 protected:
  void SetUp() override {
    WriteHostFile(cFolder / "b.lbm", "bb");
    WriteHostFile(cFolder / "A.LBM", "a");
    WriteHostFile(cFolder / "README", "readme");
    WriteHostFile(cFolder / ".secret.lbm", "hidden");
    WriteHostFile(cFolder / "A Long Name.lbm", "long");
    WriteHostFile(cFolder / "Pictures" / "CAT.LBM", "cat");
    fs::create_directories(cFolder / ".config");
    Boot();
    dos().SetDta(dta);
  }

  // Every name a search returns, joined by spaces, or the error when the first fails.
  std::string Search(const char* pattern, uint16_t attributes) {
    auto found = dos().FindFirst(pattern, attributes);
    if (!found.ok()) return "error " + DosErrorText(found.error);
    std::string names;
    do {
      names += (names.empty() ? "" : " ") + std::string(reinterpret_cast<char*>(dta + 30));
    } while (dos().FindNext().ok());
    return names;
  }

  uint8_t dta[Dos::kDtaSize];
};

struct SearchCase {
  const char* pattern;
  uint16_t attributes;
  const char* names;
};

TEST_F(DosFind, FiltersByAttributeAndPattern) {
  const SearchCase cases[] = {
      {"*.LBM", 0, "A.LBM ALONGN~1.LBM B.LBM"},
      {"*.lbm", attr::kHidden, "A.LBM ALONGN~1.LBM B.LBM SECRET~1.LBM"},
      {"*.*", 0, "A.LBM ALONGN~1.LBM B.LBM README"},
      {"*.*", attr::kDirectory, "A.LBM ALONGN~1.LBM B.LBM PICTURES README"},  // no "." at root
      {"*.*", attr::kDirectory | attr::kHidden,
       "A.LBM ALONGN~1.LBM B.LBM CONFIG~1 PICTURES README SECRET~1.LBM"},
      {"*", 0, "README"},
      {"?.LBM", 0, "A.LBM B.LBM"},
      {"README", attr::kArchive, "README"},  // archive and read-only never filter
      {"PICTURES\\*.*", attr::kDirectory, ". .. CAT.LBM"},
      {"C:\\PICTURES\\*.LBM", 0, "CAT.LBM"},
      {"*.LBM", attr::kVolume, "error NoMoreFiles (12h)"},  // only the volume label: there is none
      {"*.PCX", 0, "error NoMoreFiles (12h)"},
      {"NODIR\\*.*", 0, "error PathNotFound (03h)"},
      {"A.LBM\\*.*", 0, "error PathNotFound (03h)"},
      {"C:\\", 0, "error PathNotFound (03h)"},
  };
  for (const SearchCase& c : cases) {
    EXPECT_EQ(Search(c.pattern, c.attributes), c.names) << c.pattern << " " << c.attributes;
  }
}

TEST_F(DosFind, RecordLayout) {
  ASSERT_TRUE(dos().FindFirst("B.LBM", 0).ok());
  EXPECT_EQ(dta[21], attr::kArchive);
  EXPECT_EQ(dta[26] | dta[27] << 8 | dta[28] << 16 | dta[29] << 24, 2);
  EXPECT_STREQ(reinterpret_cast<char*>(dta + 30), "B.LBM");
  for (int i = 30 + 5; i < 43; ++i) EXPECT_EQ(dta[i], 0) << i;
  uint16_t date = uint16_t(dta[24] | dta[25] << 8);
  EXPECT_GE(date >> 9, 2020 - 1980);  // the host file's year
  EXPECT_GE((date >> 5) & 15, 1);     // month 1-12
  EXPECT_LE((date >> 5) & 15, 12);
  EXPECT_EQ(dos().FindNext().error, DosError::NoMoreFiles);
  EXPECT_EQ(dos().FindNext().error, DosError::NoMoreFiles);  // and stays so

  ASSERT_TRUE(dos().FindFirst("PICTURES\\*.*", attr::kDirectory).ok());
  EXPECT_EQ(dta[21], attr::kDirectory);  // "." is a plain directory entry
  EXPECT_STREQ(reinterpret_cast<char*>(dta + 30), ".");
}

TEST_F(DosFind, SearchesWithTheirOwnRecordsInterleave) {
  uint8_t second[Dos::kDtaSize];
  ASSERT_TRUE(dos().FindFirst("*.LBM", 0).ok());
  dos().SetDta(second);
  ASSERT_TRUE(dos().FindFirst("PICTURES\\*.*", attr::kDirectory).ok());
  dos().SetDta(dta);
  ASSERT_TRUE(dos().FindNext().ok());
  EXPECT_STREQ(reinterpret_cast<char*>(dta + 30), "ALONGN~1.LBM");
  dos().SetDta(second);
  ASSERT_TRUE(dos().FindNext().ok());
  EXPECT_STREQ(reinterpret_cast<char*>(second + 30), "..");
  EXPECT_EQ(dos().GetDta(), second);
}

TEST_F(DosFind, TheDefaultDtaIsThePspAt80h) {
  dos().SetDta(nullptr);
  uint8_t* dta80 = machine->memory.At(dos().PspSegment(), 0x80);
  EXPECT_EQ(dos().GetDta(), dta80);
  ASSERT_TRUE(dos().FindFirst("README", 0).ok());
  EXPECT_STREQ(reinterpret_cast<char*>(dta80 + 30), "README");
}

TEST_F(DosFind, FoundNamesOpenTheHostFiles) {
  std::map<std::string, std::string> contents;
  ASSERT_TRUE(dos().FindFirst("*.LBM", attr::kHidden).ok());
  do {
    std::string name(reinterpret_cast<char*>(dta + 30));
    auto opened = dos().Open(name.c_str(), 0);
    ASSERT_TRUE(opened.ok()) << name;
    char buffer[16] = {};
    dos().Read(opened.value, reinterpret_cast<uint8_t*>(buffer), sizeof buffer - 1);
    dos().Close(opened.value);
    contents[name] = buffer;
  } while (dos().FindNext().ok());
  std::map<std::string, std::string> expected = {
      {"A.LBM", "a"}, {"ALONGN~1.LBM", "long"}, {"B.LBM", "bb"}, {"SECRET~1.LBM", "hidden"}};
  EXPECT_EQ(contents, expected);
}

// The host swaps a name for a link between two calls of a search, and puts the folder's
// time back so that the listing is still trusted: the record never shows what a link
// leads to outside the drive, nor what a name that was a file has become. A link listed
// as one (inside the drive) is still described by its target.
TEST_F(DosFind, ANameSwappedForALinkMidSearchShowsNothingOfItsTarget) {
  const fs::path outside = root / "outside.bin";
  WriteHostFile(outside, std::string(12345, 'x'));
  WriteHostFile(cFolder / "C.LBM", "ccc");
  fs::create_symlink("C.LBM", cFolder / "D.LBM");  // a link inside the drive
  auto putBackTime = [](const fs::path& folder) {
    const struct timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), old, 0), 0);
  };
  putBackTime(cFolder);
  Boot();
  dos().SetDta(dta);
  struct Found {
    std::string name;
    uint32_t size;
  };
  auto found = [&] {
    return Found{reinterpret_cast<char*>(dta + 30),
                 uint32_t(dta[26] | dta[27] << 8 | dta[28] << 16 | dta[29] << 24)};
  };
  ASSERT_TRUE(dos().FindFirst("?.LBM", 0).ok());
  EXPECT_EQ(found().name, "A.LBM");
  // B.LBM, a file when listed, and D.LBM, a link inside when listed, now lead out.
  fs::remove(cFolder / "b.lbm");
  fs::create_symlink(outside, cFolder / "b.lbm");
  fs::remove(cFolder / "D.LBM");
  fs::create_symlink(outside, cFolder / "D.LBM");
  putBackTime(cFolder);
  std::vector<std::string> rest;
  while (dos().FindNext().ok()) {
    EXPECT_NE(found().size, 12345u) << found().name << " shows the size of a file outside";
    rest.push_back(found().name);
  }
  EXPECT_EQ(rest, std::vector<std::string>{"C.LBM"});

  // Pointed back inside, the listed link is described by its target again.
  fs::remove(cFolder / "D.LBM");
  fs::create_symlink("C.LBM", cFolder / "D.LBM");
  putBackTime(cFolder);
  ASSERT_TRUE(dos().FindFirst("D.LBM", 0).ok());
  EXPECT_EQ(found().size, 3u);
}

// A folder of more entries than a 16-bit position counts: every search ends, and each
// entry comes once. The folder lives in memory where the host has such a file system.
TEST(DosHugeFolder, EverySearchEnds) {
  constexpr int kFiles = 65540;
  const pvtest::ScratchDrive drive{"dos_huge"};
  const fs::path& folder = drive.path();
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%07X", i);
    int fd = ::open((folder / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  std::ofstream(folder / "ZZ.LBM") << "last";
  Machine machine(drive.Settings());
  uint8_t dta[Dos::kDtaSize];
  machine.dos.SetDta(dta);

  struct Case {
    const char* pattern;
    int found;
  };
  for (const Case& c : {Case{"*.LBM", 1}, Case{"*.*", kFiles + 1}, Case{"F000FFF?", 16}}) {
    int found = 0;
    std::string last;
    bool ordered = true;
    for (auto result = machine.dos.FindFirst(c.pattern, 0); result.ok() && found <= kFiles + 1;
         result = machine.dos.FindNext()) {
      std::string name(reinterpret_cast<char*>(dta + 30));
      ordered = ordered && name > last;
      last = name;
      ++found;
    }
    EXPECT_EQ(found, c.found) << c.pattern;
    EXPECT_TRUE(ordered) << c.pattern;
    EXPECT_EQ(machine.dos.FindNext().error, DosError::NoMoreFiles) << c.pattern;
  }
}

}  // namespace
}  // namespace pc
