// The file browser worked as a user works it, under the script host: pages of ten names,
// PageUp and PageDown at the ends, choosing a file, walking into and out of directories,
// the drive choice with an empty floppy drive and on a machine with one floppy.
#include "files/file_browser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "tests/files/dialog_fixture.h"

namespace files::testing {
namespace {

constexpr pc::Key kPageDown = {pc::scan::kPageDown, 0};
constexpr pc::Key kPageUp = {pc::scan::kPageUp, 0};
constexpr int kDiskX = 390, kDirectoryX = 520, kButtonRowY = 151;

int NameX() {
  return 120;
}
int NameY(int k) {
  return 183 + 16 * k;
}
int DriveX(int i) {
  return 225 + 40 * i;
}
constexpr int kDriveY = 231;

std::string Numbered(const char* prefix, int i, const char* suffix) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%02d%s", prefix, i, suffix);
  return name;
}

class BrowserTest : public DialogTest {
 protected:
  explicit BrowserTest(const pc::MachineSettings& settings = {}) : DialogTest(settings) {}

  BrowseResult Browse(pc::ScriptHost& script, uint8_t driveCount = 1) {
    BrowseResult result = BrowseResult::Cancelled;
    returned_ = Run(script, [&] { result = BrowseForPicture(in, state, driveCount, menuButtons); });
    EXPECT_TRUE(script.Exhausted()) << "the browser ended before the script did";
    return result;
  }

  // The names stand in rows 11.. in this order, and nothing stands below them.
  void ExpectPage(const std::vector<std::string>& names) {
    for (size_t k = 0; k < 10; ++k) {
      std::string expected = k < names.size() ? names[k] : std::string(12, ' ');
      expected.resize(12, ' ');
      EXPECT_TRUE(GreyTextAt(11, 11 + int(k), expected)) << "row " << k << ": " << expected;
    }
    EXPECT_EQ(state.browserButtons.rects.size(), 2 + names.size());
  }

  std::vector<std::string> Names(const char* prefix, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i < to; ++i) names.push_back(Numbered(prefix, i, ".LBM"));
    return names;
  }

  std::string CurrentDirectory() {
    char directory[65] = {};
    machine().dos.GetCurrentDirectory(0, directory);
    return directory;
  }

  bool returned_ = false;
};

TEST_F(BrowserTest, PagesOfTenAndTheEnds) {
  for (int i = 0; i < 25; ++i) Touch(folder() / Numbered("PIC", i, ".LBM"));
  Touch(folder() / "NOTES.TXT");
  Touch(folder() / "SUB" / "INSIDE.LBM");
  pc::ScriptHost script;
  auto page = [&](int from, int to) {
    return [this, from, to](pc::Machine&) { ExpectPage(Names("PIC", from, to)); };
  };
  script.Wait(300).Check(page(0, 10)).KeyPress(kPageUp).Wait(300).Check(page(0, 10));
  script.KeyPress(kPageDown).Wait(300).Check(page(10, 20));
  script.KeyPress(kPageDown).Wait(300).Check(page(20, 25));
  script.KeyPress(kPageDown).Wait(300).Check(page(20, 25));
  script.KeyPress(kPageUp).Wait(300).Check(page(10, 20));
  script.KeyPress(kPageUp).Wait(300).Check(page(0, 10)).Escape();

  EXPECT_EQ(Browse(script), BrowseResult::Cancelled);
  EXPECT_TRUE(returned_);
  EXPECT_EQ(&in.CurrentTable(), &menuButtons);
}

TEST_F(BrowserTest, ExactlyTenFilesMakeOnePage) {
  for (int i = 0; i < 10; ++i) Touch(folder() / Numbered("PIC", i, ".LBM"));
  std::vector<uint8_t> before;
  pc::ScriptHost script;
  script.Wait(300).Check([&](pc::Machine&) { before = Screen(); });
  script.KeyPress(kPageDown).Wait(300).Check([&](pc::Machine&) {
    EXPECT_EQ(Screen(), before);
    ExpectPage(Names("PIC", 0, 10));
  });
  script.Escape();
  EXPECT_EQ(Browse(script), BrowseResult::Cancelled);
}

TEST_F(BrowserTest, ClickingANameChoosesIt) {
  for (int i = 0; i < 12; ++i) Touch(folder() / Numbered("PIC", i, ".LBM"));
  pc::ScriptHost script;
  script.Wait(300).KeyPress(kPageDown).Wait(300).Click(NameX(), NameY(1));

  EXPECT_EQ(Browse(script), BrowseResult::Chosen);
  EXPECT_STREQ(state.fileNameBuffer.data(), "PIC11.LBM");
  EXPECT_TRUE(GreyTextAt(26, 14, "Wacht even ..."));
  EXPECT_TRUE(GreyTextAt(26, 16, "Inladen van het bestand."));
  EXPECT_EQ(&in.CurrentTable(), &menuButtons);
}

TEST_F(BrowserTest, NoFilesOnlyDiskAndDirectory) {
  Touch(folder() / "README.TXT");
  pc::ScriptHost script;
  // A click where a name would stand does nothing.
  script.Wait(300).Click(NameX(), NameY(0)).Wait(300).Check([&](pc::Machine&) {
    ExpectPage({});
    EXPECT_TRUE(GreyTextAt(26, 14, "Selekteer een bestand met de muis ..."));
    EXPECT_TRUE(GreyTextAt(26, 16, "Gebruik <PageUp> & <PageDown> om een"));
    EXPECT_TRUE(GreyTextAt(26, 17, "volgende pagina te bekomen."));
    EXPECT_TRUE(GreyTextAt(11, 9, "Openen van een bestand ..."));
  });
  script.Escape();
  EXPECT_EQ(Browse(script), BrowseResult::Cancelled);
}

TEST_F(BrowserTest, DirectoriesInAndOut) {
  Touch(folder() / "TOP.LBM");
  Touch(folder() / "SUB" / "INSIDE.LBM");
  Touch(folder() / "SUB" / "DEEP" / "BOTTOM.LBM");
  Touch(folder() / "OTHER" / "X.TXT");
  Touch(folder() / ".hidden" / "H.LBM");  // a hidden directory is not offered
  pc::ScriptHost script;
  script.Wait(300).Click(kDirectoryX, kButtonRowY).Wait(300).Check([&](pc::Machine&) {
    ExpectPage({"OTHER", "SUB"});  // the root has no "." and ".."
    EXPECT_TRUE(GreyTextAt(26, 14, "Selekteer een directory met de muis ..."));
  });
  script.Click(NameX(), NameY(1)).Wait(300).Check([&](pc::Machine&) {
    ExpectPage({"INSIDE.LBM"});
    EXPECT_EQ(CurrentDirectory(), "SUB");
  });
  script.Click(kDirectoryX, kButtonRowY).Wait(300).Check([&](pc::Machine&) {
    ExpectPage({".", "..", "DEEP"});
  });
  script.Click(NameX(), NameY(0)).Wait(300).Check([&](pc::Machine&) {  // "." stays
    ExpectPage({"INSIDE.LBM"});
    EXPECT_EQ(CurrentDirectory(), "SUB");
  });
  script.Click(kDirectoryX, kButtonRowY).Wait(300).Click(NameX(), NameY(1)).Wait(300);  // ".."
  script.Check([&](pc::Machine&) {
    ExpectPage({"TOP.LBM"});
    EXPECT_EQ(CurrentDirectory(), "");
  });
  // Esc in the directory page: the files of the unchanged directory again.
  script.Click(kDirectoryX, kButtonRowY).Wait(300).Escape().Wait(300).Check([&](pc::Machine&) {
    ExpectPage({"TOP.LBM"});
    EXPECT_TRUE(GreyTextAt(26, 14, "Selekteer een bestand met de muis ..."));
  });
  script.Escape();

  EXPECT_EQ(Browse(script), BrowseResult::Cancelled);
  EXPECT_TRUE(returned_);
}

TEST_F(BrowserTest, RefusedChangeOfDirectoryRingsAndWaits) {
  Touch(folder() / "GONE" / "A.LBM");
  Touch(folder() / "TOP.LBM");
  pc::ScriptHost script;
  script.Wait(300).Click(kDirectoryX, kButtonRowY).Wait(300);
  // The directory disappears between the listing and the click.
  script.Check([&](pc::Machine&) { fs::remove_all(folder() / "GONE"); });
  script.Click(NameX(), NameY(0)).Wait(300).Check([&](pc::Machine&) {
    EXPECT_EQ(CurrentDirectory(), "");
    EXPECT_EQ(&in.CurrentTable(), &state.browserButtons);
  });
  // Still waiting for input, and a file can be chosen afterwards.
  script.Escape().Wait(300).Click(NameX(), NameY(0));

  EXPECT_EQ(Browse(script), BrowseResult::Chosen);
  EXPECT_EQ(script.Bells(), 1);
  EXPECT_STREQ(state.fileNameBuffer.data(), "TOP.LBM");
}

TEST_F(BrowserTest, EmptyFloppyDriveGivesOneBoxThenAnEmptyList) {
  Touch(folder() / "TOP.LBM");
  pc::ScriptHost script;
  script.Wait(300).Click(kDiskX, kButtonRowY).Wait(300).Check([&](pc::Machine&) {
    EXPECT_EQ(state.driveButtons.rects.size(), 3u);  // A:, B: and C:
    EXPECT_TRUE(GreyTextAt(27, 12, "Selekteer een drive met de muis ..."));
  });
  script.Click(DriveX(0), kDriveY).Wait(500).Check([&](pc::Machine&) {
    EXPECT_TRUE(GreyTextAt(16, 10, "Systeemfout!"));
    EXPECT_TRUE(GreyTextAt(16, 13, "02h Drive niet klaar!"));
  });
  script.Click(kOkX, kOkY).Wait(300).Check([&](pc::Machine&) {
    ExpectPage({});
    EXPECT_EQ(machine().dos.CurrentDrive(), 0);
    EXPECT_EQ(&in.CurrentTable(), &state.browserButtons);
  });
  // The directory page of the empty drive fails the same way and falls back to the file page.
  script.Click(kDirectoryX, kButtonRowY).Wait(500).Click(kOkX, kOkY).Wait(300);
  script.Check([&](pc::Machine&) { ExpectPage({}); });
  // Back to C: by the drive choice.
  script.Click(kDiskX, kButtonRowY).Wait(300).Click(DriveX(2), kDriveY).Wait(300);
  script.Check([&](pc::Machine&) { ExpectPage({"TOP.LBM"}); });
  script.Escape();

  EXPECT_EQ(Browse(script), BrowseResult::Cancelled);
  EXPECT_EQ(script.Bells(), 2);
}

TEST_F(BrowserTest, AtMostEightDrivesOffered) {
  pc::ScriptHost script;
  script.Wait(300).Click(kDiskX, kButtonRowY).Wait(300).Check([&](pc::Machine&) {
    EXPECT_EQ(state.driveButtons.rects.size(), 8u);
  });
  script.Click(DriveX(2), kDriveY).Wait(300).Escape();
  EXPECT_EQ(Browse(script, 10), BrowseResult::Cancelled);
}

pc::MachineSettings OneFloppy() {
  pc::MachineSettings settings;
  settings.floppyDrives = 1;
  return settings;
}

class OneFloppyTest : public BrowserTest {
 protected:
  OneFloppyTest() : BrowserTest(OneFloppy()) {}
};

TEST_F(OneFloppyTest, DriveBSelectsA) {
  ScratchDrive diskette;
  Touch(diskette.path() / "FLOPPY.LBM");
  pc::DriveMount a;
  a.letter = 'A';
  a.folder = diskette.path();
  machine().dos.Mount(a);
  pc::ScriptHost script;
  script.Wait(300).Click(kDiskX, kButtonRowY).Wait(300).Click(DriveX(1), kDriveY).Wait(300);
  script.Check([&](pc::Machine&) {
    EXPECT_EQ(machine().dos.CurrentDrive(), 0);
    ExpectPage({"FLOPPY.LBM"});
  });
  script.Click(NameX(), NameY(0));

  EXPECT_EQ(Browse(script), BrowseResult::Chosen);
  EXPECT_STREQ(state.fileNameBuffer.data(), "FLOPPY.LBM");
  EXPECT_EQ(script.Bells(), 0);
}

// More names than the list holds: the first 4681 are kept and nothing is written past the
// list's 64 KiB block.
TEST_F(BrowserTest, NameListKeepsToItsBlock) {
  constexpr int kFiles = kNameListCapacity + 20;
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%05d.LBM", i);
    WriteBytes(folder() / name, {});
  }
  uint8_t* after = machine().memory.At(state.listSegment, 65536);
  std::fill_n(after, 32, uint8_t(0xEE));
  pc::ScriptHost script;
  script.Wait(300).Check([&](pc::Machine&) { EXPECT_TRUE(GreyTextAt(11, 11, "P00000.LBM")); });
  script.Escape();

  EXPECT_EQ(Browse(script), BrowseResult::Cancelled);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(after[i], 0xEE) << i;
  // The last record kept is the 4681st name.
  const char* last = reinterpret_cast<const char*>(machine().memory.At(state.listSegment)) +
                     (kNameListCapacity - 1) * kNameRecordBytes;
  EXPECT_STREQ(last, "P04680.LBM");
}

// Drive C: filled with more entries than a 16-bit count reaches (the scratch drive is
// kept in memory where the host has such a file system).
class HugeFolderTest : public BrowserTest {};

// The listing ends, in bounded time, with each picture once, though the last one stands
// past the 65,536th entry.
TEST_F(HugeFolderTest, ListsEachPictureOnce) {
  constexpr int kOtherFiles = 65540;
  for (int i = 0; i < kOtherFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%07X", i);
    int fd = ::open((folder() / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  Touch(folder() / "A.LBM");
  Touch(folder() / "ZZ.LBM");
  pc::ScriptHost script;
  script.Wait(300).Check([&](pc::Machine&) { ExpectPage({"A.LBM", "ZZ.LBM"}); });
  script.KeyPress(kPageDown).Wait(300).Check([&](pc::Machine&) {
    ExpectPage({"A.LBM", "ZZ.LBM"});
  });
  script.Escape();
  EXPECT_EQ(Browse(script), BrowseResult::Cancelled);
  EXPECT_TRUE(returned_);
}

}  // namespace
}  // namespace files::testing
