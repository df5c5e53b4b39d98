// Saving as a user meets it: over an existing file, to a write-protected drive, to a full
// drive (the picture already on the disk survives), under an empty name, into a folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "files/ilbm_header.h"
#include "files/ilbm_writer.h"
#include "tests/files/dialog_fixture.h"
#include "tests/pc/dos_host_faults.h"

namespace files::testing {
namespace {

class SaveTest : public DialogTest {
 protected:
  void Save(pc::ScriptHost& script, const char* name) {
    std::snprintf(state.fileNameBuffer.data(), state.fileNameBuffer.size(), "%s", name);
    EXPECT_TRUE(Run(script, [&] { SavePicture(in, state); })) << "the save did not return";
    EXPECT_TRUE(script.Exhausted());
  }

  // A drive on a folder of its own, mounted after start.
  fs::path MountD(bool readOnly, std::optional<uint64_t> sizeLimit = {}) {
    pc::DriveMount d;
    d.letter = 'D';
    d.folder = drive_.path();
    d.readOnly = readOnly;
    d.sizeLimit = sizeLimit;
    machine().dos.Mount(d);
    return drive_.path();
  }

  std::vector<std::string> Listing(const fs::path& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  void ExpectSaved(const fs::path& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), kSavedFileBytes);
    EXPECT_TRUE(
        std::equal(bytes.begin(), bytes.begin() + kColorMapOffset, kIlbmHeaderTemplate.begin()));
    EXPECT_EQ(bytes[kIlbmHeaderBytes + 80], Plane(1)[0]);  // row 0 of plane 1
    EXPECT_EQ(bytes.back(), Plane(3)[38399]);
  }

  ScratchDrive drive_;
};

TEST_F(SaveTest, ReplacesAnExistingFileWithoutAsking) {
  for (int plane = 0; plane < 4; ++plane) std::fill_n(Plane(plane), 38400, uint8_t(0x11 * plane));
  WriteBytes(folder() / "PIC.LBM", std::vector<uint8_t>(500, 0x77));
  pc::ScriptHost script;
  Save(script, "pic.lbm");
  // One file, the new picture, under the name as DOS matches it (without regard to case).
  std::vector<std::string> names = Listing(folder());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0] == "PIC.LBM" || names[0] == "pic.lbm") << names[0];
  ExpectSaved(folder() / names[0]);
  EXPECT_EQ(script.Bells(), 0);
}

TEST_F(SaveTest, IntoASubdirectoryAndUnderTheTemporaryName) {
  fs::create_directories(folder() / "SUB");
  for (const char* name : {"SUB\\IN.LBM", "PVSAVE00.TMP"}) {
    pc::ScriptHost script;
    Save(script, name);
    EXPECT_EQ(script.Bells(), 0) << name;
  }
  ExpectSaved(folder() / "SUB" / "IN.LBM");
  ExpectSaved(folder() / "PVSAVE00.TMP");
  EXPECT_EQ(Listing(folder() / "SUB"), std::vector<std::string>{"IN.LBM"});
  EXPECT_EQ(Listing(folder()), (std::vector<std::string>{"PVSAVE00.TMP", "SUB"}));
}

TEST_F(SaveTest, WriteProtectedDriveShowsOneBoxAndMakesNoFile) {
  fs::path d = MountD(/*readOnly=*/true);
  pc::ScriptHost script;
  script.Wait(500).Check([&](pc::Machine&) {
    EXPECT_TRUE(GreyTextAt(16, 10, "Systeemfout!"));
    EXPECT_TRUE(GreyTextAt(16, 13, "00h Schrijfbeveiliging staat aan!"));
    EXPECT_TRUE(GreyTextAt(40, 17, "OK"));
  });
  script.Click(kOkX, kOkY);
  Save(script, "D:PIC.LBM");
  EXPECT_EQ(script.Bells(), 1);
  EXPECT_TRUE(Listing(d).empty());
  EXPECT_EQ(state.criticalErrorFlag, 0);
}

TEST_F(SaveTest, FullDriveKeepsThePreviousFile) {
  fs::path d = MountD(false, kSavedFileBytes + 60000);
  std::vector<uint8_t> previous(kSavedFileBytes, 0x5C);
  WriteBytes(d / "PIC.LBM", previous);
  pc::ScriptHost script;
  script.Wait(500).Check([&](pc::Machine&) {
    EXPECT_TRUE(GreyTextAt(16, 10, "Systeemfout!"));
    EXPECT_TRUE(GreyTextAt(16, 13, "14h (DOS 4+) Te weinig schijfruimte!"));
  });
  script.Click(kOkX, kOkY);
  Save(script, "D:PIC.LBM");
  EXPECT_EQ(script.Bells(), 1);
  EXPECT_EQ(ReadBytes(d / "PIC.LBM"), previous);
  EXPECT_EQ(Listing(d), std::vector<std::string>{"PIC.LBM"});

  // With room again the same save goes through.
  fs::remove(d / "PIC.LBM");
  pc::ScriptHost again;
  Save(again, "D:PIC.LBM");
  ExpectSaved(d / "PIC.LBM");
}

TEST_F(SaveTest, EmptyNameShowsTheSaveErrorBox) {
  pc::ScriptHost script;
  script.Wait(500).Check([&](pc::Machine&) {
    EXPECT_TRUE(GreyTextAt(16, 13, "Fout tijdens het bewaren van het bestand!"));
    EXPECT_TRUE(GreyTextAt(16, 10, "            "));  // no title
  });
  script.Click(kOkX, kOkY);
  Save(script, "");
  EXPECT_EQ(script.Bells(), 1);
  EXPECT_TRUE(Listing(folder()).empty());
  EXPECT_EQ(&in.CurrentTable(), &state.okButton);
}

TEST_F(SaveTest, MissingFolderShowsTheSaveErrorBox) {
  pc::ScriptHost script;
  script.Wait(500).Check([&](pc::Machine&) {
    EXPECT_TRUE(GreyTextAt(16, 13, "Fout tijdens het bewaren van het bestand!"));
  });
  script.Click(kOkX, kOkY);
  Save(script, "NOWHERE\\PIC.LBM");
  EXPECT_EQ(script.Bells(), 1);
  EXPECT_TRUE(Listing(folder()).empty());
}

// A picture nobody may write stays as it is, whoever saves over it (the superuser too):
// the save-error box, the old bytes and the old mode.
TEST_F(SaveTest, AReadOnlyPictureIsNotReplaced) {
  const std::vector<uint8_t> previous(500, 0x77);
  WriteBytes(folder() / "PIC.LBM", previous);
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(folder() / "PIC.LBM", readOnly);
  pc::ScriptHost script;
  script.Wait(500).Check([&](pc::Machine&) {
    EXPECT_TRUE(GreyTextAt(16, 13, "Fout tijdens het bewaren van het bestand!"));
  });
  script.Click(kOkX, kOkY);
  Save(script, "PIC.LBM");
  EXPECT_EQ(script.Bells(), 1);
  EXPECT_EQ(Listing(folder()), std::vector<std::string>{"PIC.LBM"});
  EXPECT_EQ(ReadBytes(folder() / "PIC.LBM"), previous);
  EXPECT_EQ(fs::status(folder() / "PIC.LBM").permissions() & fs::perms::all, readOnly);
}

// Saving under a name the browser shows for a long host name replaces that host file,
// long name kept, and touches no other file, whatever the other names' aliases are.
TEST_F(SaveTest, SavingUnderAnAliasReplacesItsHostFile) {
  struct Case {
    std::vector<std::string> hostFiles;
    const char* typed;
    const char* replaced;
  };
  const Case cases[] = {
      {{"holiday photo 1.lbm", "holiday photo 2.lbm"}, "HOLIDA~1.LBM", "holiday photo 1.lbm"},
      {{"holiday photo 1.lbm", "holiday photo 2.lbm"}, "holida~2.lbm", "holiday photo 2.lbm"},
      {{"picture of the sea.lbm"}, "PICTUR~1.LBM", "picture of the sea.lbm"},
      {{"Kunst.lbm"}, "KUNST.LBM", "Kunst.lbm"},
  };
  for (int plane = 0; plane < 4; ++plane) std::fill_n(Plane(plane), 38400, uint8_t(0x3C + plane));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::path d = MountD(false);
    for (const auto& entry : fs::directory_iterator(d)) fs::remove(entry.path());
    for (size_t i = 0; i < c.hostFiles.size(); ++i) {
      WriteBytes(d / c.hostFiles[i], std::vector<uint8_t>(100 + i, uint8_t(i)));
    }
    pc::ScriptHost script;
    Save(script, (std::string("D:") + c.typed).c_str());
    EXPECT_EQ(script.Bells(), 0);
    EXPECT_EQ(Listing(d), c.hostFiles);
    for (size_t i = 0; i < c.hostFiles.size(); ++i) {
      if (c.hostFiles[i] == c.replaced) {
        ExpectSaved(d / c.replaced);
      } else {
        EXPECT_EQ(ReadBytes(d / c.hostFiles[i]), std::vector<uint8_t>(100 + i, uint8_t(i)));
      }
    }
  }
}

// The temporary file takes a name nothing has: files of the user's that look like one
// stay as they are.
TEST_F(SaveTest, FilesBesideTheTargetAreLeftAlone) {
  const std::vector<std::string> theirs = {"PVSAVE00.TMP", "PVSAVE01.TMP", "PIC.BAK"};
  for (const std::string& name : theirs) WriteBytes(folder() / name, {'m', 'i', 'n', 'e'});
  WriteBytes(folder() / "PIC.LBM", std::vector<uint8_t>(10, 1));
  pc::ScriptHost script;
  Save(script, "PIC.LBM");
  EXPECT_EQ(script.Bells(), 0);
  EXPECT_EQ(Listing(folder()),
            (std::vector<std::string>{"PIC.BAK", "PIC.LBM", "PVSAVE00.TMP", "PVSAVE01.TMP"}));
  for (const std::string& name : theirs) {
    EXPECT_EQ(ReadBytes(folder() / name), (std::vector<uint8_t>{'m', 'i', 'n', 'e'})) << name;
  }
  ExpectSaved(folder() / "PIC.LBM");
}

// A name typed without an extension is saved as a picture file that the browser shows.
TEST_F(SaveTest, ANameWithoutExtensionIsSavedAsLbm) {
  fs::create_directories(folder() / "SUB.DIR");
  struct Case {
    const char* typed;
    const char* saved;  // below the drive's folder
  };
  const Case cases[] = {
      {"tekening", "tekening.LBM"},
      {"schets.", "schets.LBM"},
      {"SUB.DIR\\kunst", "SUB.DIR/kunst.LBM"},
      {"foto.pic", "foto.pic"},
      {"lang.lbm", "lang.lbm"},
  };
  for (const Case& c : cases) {
    pc::ScriptHost script;
    Save(script, c.typed);
    EXPECT_EQ(script.Bells(), 0) << c.typed;
    ExpectSaved(folder() / c.saved);
  }
  uint8_t dta[pc::Dos::kDtaSize];
  machine().dos.SetDta(dta);
  ASSERT_TRUE(machine().dos.FindFirst("TEKENING.LBM", 0).ok());
  EXPECT_TRUE(machine().dos.FindFirst("SCHETS.LBM", 0).ok());
  EXPECT_EQ(WithPictureExtension(""), "");
  EXPECT_EQ(WithPictureExtension("D:"), "D:");
}

// At no moment is the picture that was there gone before the new one has its name, nor
// under any other name: the folder's changes, as the host reports them, show the order.
TEST_F(SaveTest, ThePictureNeverLeavesTheDisk) {
  WriteBytes(folder() / "PIC.LBM", std::vector<uint8_t>(500, 0x77));
  int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, folder().c_str(),
                                IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO),
            0);
  pc::ScriptHost script;
  Save(script, "PIC.LBM");
  alignas(inotify_event) char buffer[16384];
  ssize_t length = ::read(watch, buffer, sizeof buffer);
  ::close(watch);
  ASSERT_GT(length, 0);
  std::string oldAt = "PIC.LBM", newAt, movedFrom;  // where each picture is now
  int events = 0;
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
    at += ssize_t(sizeof(inotify_event) + event->len);
    std::string name = event->len ? event->name : "";
    ++events;
    if (event->mask & IN_CREATE) newAt = name;
    if (event->mask & IN_MOVED_FROM) movedFrom = name;
    if (event->mask & IN_MOVED_TO) {
      if (movedFrom == oldAt) oldAt = name;
      if (name == oldAt && movedFrom != oldAt) oldAt.clear();  // replaced by the rename
      if (movedFrom == newAt) newAt = name;
    }
    EXPECT_FALSE((event->mask & IN_MOVED_FROM) && name == "PIC.LBM")
        << "the old picture went under another name";
    if (event->mask & IN_DELETE) {
      if (name == oldAt) oldAt.clear();
      if (name == newAt) newAt.clear();
    }
    EXPECT_TRUE(!oldAt.empty() || newAt == "PIC.LBM") << "after event " << events << " on " << name;
  }
  EXPECT_TRUE(oldAt.empty());
  EXPECT_EQ(newAt, "PIC.LBM");
  ExpectSaved(folder() / "PIC.LBM");
}

// A host that swaps the folder being saved into for a link once the new picture's file is
// closed (a racing host): the rest of the save stays in the folder it began in. The new
// picture takes the name there, the old one is never left under a made-up name, and
// nothing lands where the link leads.
class SwapFolderOnClose final : public pc::Host {
 public:
  SwapFolderOnClose(fs::path folder, fs::path link) : folder_(folder), link_(link) {}
  void Sync() override {}
  // The first close is the writer's look at the old file; the second is the new file's.
  void FileClosed(char) override {
    if (++closes_ == 2) {
      EXPECT_EQ(::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, link_.c_str(), RENAME_EXCHANGE),
                0);
    }
  }

 private:
  fs::path folder_, link_;
  int closes_ = 0;
};

TEST_F(SaveTest, AFolderSwappedForALinkMidSaveKeepsTheStepsTogether) {
  for (int plane = 0; plane < 4; ++plane) std::fill_n(Plane(plane), 38400, uint8_t(0x21 * plane));
  const std::vector<uint8_t> previous(500, 0x77);
  const fs::path outside = drive_.path() / "outside";
  struct Case {
    const char* leadsTo;
    fs::path target;
  };
  const Case cases[] = {{"a folder outside the drive", outside},
                        {"another folder", folder() / "OTHER"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leadsTo);
    for (const fs::path& p : {folder() / "SUB", folder() / "LINK", folder() / "OTHER", outside})
      fs::remove_all(p);
    fs::create_directories(c.target);
    fs::create_directories(outside);
    fs::create_directories(folder() / "SUB");
    WriteBytes(folder() / "SUB" / "PIC.LBM", previous);
    fs::create_directory_symlink(c.target, folder() / "LINK");
    SwapFolderOnClose racing(folder() / "SUB", folder() / "LINK");
    machine().SetHost(&racing);
    EXPECT_EQ(WritePictureAs(g, state, "SUB\\PIC.LBM"), WriteOutcome::Written);
    machine().SetHost(nullptr);
    // The folder the save began in is at LINK now; SUB is the link.
    ASSERT_TRUE(fs::is_symlink(folder() / "SUB"));
    EXPECT_EQ(Listing(folder() / "LINK"), std::vector<std::string>{"PIC.LBM"});
    ExpectSaved(folder() / "LINK" / "PIC.LBM");
    EXPECT_TRUE(Listing(c.target).empty());
  }
}

// The host's disk fills up while the last bytes wait for the close: the close reports
// it, the writer shows the disk-full box, and the picture that was there stays whole.
class SaveOnAFullHostDisk : public SaveTest,
                            public ::testing::WithParamInterface<pc::dostest::HostFault> {};

TEST_P(SaveOnAFullHostDisk, KeepsTheOldPicture) {
  // Room past the write-behind buffer's second flush (131,072 bytes) but not for a whole
  // picture: the shortfall shows at the close.
  constexpr uint64_t kFileLimit = 150000, kTmpfsBytes = 38 * 4096 + 34 * 4096;
  bool fileLimit = GetParam() == pc::dostest::HostFault::FileSizeLimit;
  pc::dostest::HostDiskLimit limit(GetParam(), drive_.path(), fileLimit ? kFileLimit : kTmpfsBytes);
  if (!limit.Available()) GTEST_SKIP() << "this machine does not allow the fault";
  std::vector<uint8_t> previous(kSavedFileBytes, 0x5C);
  WriteBytes(drive_.path() / "PIC.LBM", previous);
  fs::path d = MountD(false);
  limit.Arm();
  pc::ScriptHost script;
  script.Wait(500).Check([&](pc::Machine&) {
    EXPECT_TRUE(GreyTextAt(16, 13, "14h (DOS 4+) Te weinig schijfruimte!"));
  });
  script.Click(kOkX, kOkY);
  Save(script, "D:PIC.LBM");
  EXPECT_EQ(script.Bells(), 1);
  EXPECT_EQ(ReadBytes(d / "PIC.LBM"), previous);
  EXPECT_EQ(Listing(d), std::vector<std::string>{"PIC.LBM"});
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveOnAFullHostDisk,
                         ::testing::Values(pc::dostest::HostFault::FileSizeLimit,
                                           pc::dostest::HostFault::SmallTmpfs),
                         [](const auto& info) { return pc::dostest::FaultName(info.param); });

// Without dialogs, for a copy written on the way out: a new name is written, an existing
// file is kept when asked to.
TEST_F(SaveTest, WritingAPictureFileWithoutDialogs) {
  WriteBytes(folder() / "TAKEN.LBM", {1, 2, 3});
  struct Case {
    const char* name;
    ExistingFile existing;
    WriteOutcome outcome;
  };
  const Case cases[] = {
      {"FREE.LBM", ExistingFile::Keep, WriteOutcome::Written},
      {"TAKEN.LBM", ExistingFile::Keep, WriteOutcome::CannotReplace},
      {"NOWHERE\\X.LBM", ExistingFile::Keep, WriteOutcome::CannotCreate},
      {"A+B.LBM", ExistingFile::Replace, WriteOutcome::CannotReplace},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WritePictureAs(g, state, c.name, c.existing), c.outcome) << c.name;
  }
  ExpectSaved(folder() / "FREE.LBM");
  EXPECT_EQ(ReadBytes(folder() / "TAKEN.LBM"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Listing(folder()), (std::vector<std::string>{"FREE.LBM", "TAKEN.LBM"}));
}

}  // namespace
}  // namespace files::testing
