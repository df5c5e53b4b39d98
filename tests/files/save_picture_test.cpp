// Saving as a user meets it: over an existing file, to a write-protected drive, to a full
// drive (the picture already on the disk survives), under an empty name, into a folder.
#include <gtest/gtest.h>

#include "files/ilbm_header.h"
#include "files/ilbm_writer.h"
#include "tests/files/dialog_fixture.h"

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
        std::equal(bytes.begin(), bytes.begin() + kColourMapOffset, kIlbmHeaderTemplate.begin()));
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
  EXPECT_EQ(in.current, &state.okButton);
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

}  // namespace
}  // namespace files::testing
