// The history keeper on its own: where the folder is, what a copy is called, the bounds
// (the newest 50, 20 MB in all), the drive it mounts for the program, and failures that
// are reported, never thrown, leaving no half copy behind.
#include "paint/history_keeper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/pc/dos_host_faults.h"
#include "tests/support/scratch_drive.h"

namespace paint {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kDrawingBytes = 153738;

pc::Discarded Drawing(const std::vector<uint8_t>& bytes,
                      pc::DiscardReason reason = pc::DiscardReason::Stop) {
  pc::Discarded discarded;
  discarded.reason = reason;
  discarded.bytes = bytes;
  return discarded;
}

// The name of a copy the stop sign dropped at `when`.
std::string StopCopy(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char name[40];
  std::strftime(name, sizeof name, "stop-%Y%m%d-%H%M%S.lbm", &local);
  return name;
}

class Keeper : public ::testing::Test {
 protected:
  Keeper() { Use(keeper); }

  void Use(HistoryKeeper& k) {
    k.report = [this](const std::string& line) { reports.push_back(line); };
    k.now = [this] { return moment++; };
  }

  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  pvtest::ScratchDrive state{"history"};
  fs::path folder = state / "palvoro" / "recovered";
  HistoryKeeper keeper{folder};
  std::vector<std::string> reports;
  std::time_t moment = 1'800'000'000;
};

TEST(RecoveredFolder, FollowsTheStateHomeOfTheUser) {
  struct Case {
    const char* xdgStateHome;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/srv/state", "/home/ans", "/srv/state/palvoro/recovered"},
      {nullptr, "/home/ans", "/home/ans/.local/state/palvoro/recovered"},
      {"", "/home/ans", "/home/ans/.local/state/palvoro/recovered"},
      {"relative/state", "/home/ans", "/home/ans/.local/state/palvoro/recovered"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecoveredFolder(c.xdgStateHome, c.home).string(), c.folder)
        << (c.xdgStateHome ? c.xdgStateHome : "(unset)");
  }
}

// The newest 50, oldest first to go; a user's own file in the folder stays.
TEST_F(Keeper, KeepsTheNewestFiftyCopies) {
  fs::create_directories(folder);
  std::ofstream(folder / "notities.txt") << "mine";
  const std::vector<uint8_t> drawing(kDrawingBytes, 0x5A);
  for (int i = 0; i < 55; ++i) keeper.Keep(Drawing(drawing));
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(keeper.Kept(), 55);
  const std::vector<std::string> names = Names(folder);
  ASSERT_EQ(names.size(), 51u);
  const std::time_t first = 1'800'000'000;
  EXPECT_FALSE(fs::exists(folder / StopCopy(first + 4)));
  EXPECT_TRUE(fs::exists(folder / StopCopy(first + 5)));
  EXPECT_TRUE(fs::exists(folder / StopCopy(first + 54)));
  EXPECT_TRUE(fs::exists(folder / "notities.txt"));
}

// Never more than 20 MB: large replaced files push the oldest copies out, and one that
// alone is larger is not kept at all (reported).
TEST_F(Keeper, NeverHoldsMoreThanTwentyMegabytes) {
  const std::vector<uint8_t> large(6'000'000, 0x11);
  pc::Discarded replaced = Drawing(large, pc::DiscardReason::Save);
  replaced.replacedName = "C:\\FOTO.LBM";
  for (int i = 0; i < 5; ++i) keeper.Keep(replaced);
  uint64_t total = 0;
  for (const std::string& name : Names(folder)) total += fs::file_size(folder / name);
  EXPECT_EQ(Names(folder).size(), 3u);
  EXPECT_LE(total, 20'000'000u);
  EXPECT_TRUE(reports.empty());

  const std::vector<uint8_t> huge(20'000'001, 0x22);
  keeper.Keep(Drawing(huge, pc::DiscardReason::Save));
  EXPECT_EQ(Names(folder).size(), 3u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("palvoro: kon geen kopie van weggegooid werk bewaren in ", 0), 0u)
      << reports[0];
}

// What cannot be kept is reported on standard error, one line each, and leaves no half
// copy: a folder that cannot be made, a disk that fills up, a replaced file that could
// not be read.
TEST_F(Keeper, FailuresAreReportedAndLeaveNothingBehind) {
  const std::vector<uint8_t> drawing(kDrawingBytes, 0x5A);
  std::ofstream(state / "palvoro") << "a file where the folder would go";
  keeper.Keep(Drawing(drawing));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(folder.string()), std::string::npos) << reports[0];

  fs::remove(state / "palvoro");
  pc::dostest::HostDiskLimit limit(pc::dostest::HostFault::FileSizeLimit, state.path(), 100'000);
  if (limit.Available()) {
    limit.Arm();
    keeper.Keep(Drawing(drawing));
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_TRUE(Names(folder).empty()) << Names(folder).front();
  }

  pc::Discarded unreadable;
  unreadable.reason = pc::DiscardReason::Save;
  unreadable.replacedName = "C:\\GEHEIM.LBM";
  unreadable.unreadable = true;
  const size_t before = reports.size();
  keeper.Keep(unreadable);
  ASSERT_EQ(reports.size(), before + 1);
  EXPECT_NE(reports.back().find("GEHEIM.LBM"), std::string::npos) << reports.back();
  EXPECT_EQ(keeper.Kept(), 0);
  EXPECT_EQ(keeper.ExitLine("palvoro"), "");
}

// The folder as a read-only drive on the first free letter after C: and the drives that
// follow it, which the file browser's Disk button offers (A: to H:).
TEST_F(Keeper, MountsTheFolderWhereTheDiskButtonReachesIt) {
  struct Case {
    std::string letters;  // drives the user mounted
    char expected;
  };
  const Case cases[] = {{"C", 'D'}, {"CD", 'E'}, {"CE", 'D'}, {"CDEFGH", 0}};
  for (const Case& c : cases) {
    pc::MachineSettings settings;
    for (char letter : c.letters) settings.drives.push_back(state.Mount(letter));
    pc::Machine machine(settings);
    HistoryKeeper k(folder);
    Use(k);
    EXPECT_EQ(k.Attach(machine), c.expected) << c.letters;
    EXPECT_TRUE(machine.discards.Listening());
    if (c.expected == 0) continue;
    const std::string file = std::string(1, c.expected) + ":\\MINE.LBM";
    EXPECT_EQ(machine.dos.Create(file.c_str(), 0).error, pc::DosError::FailedByCriticalHandler);
  }
  EXPECT_TRUE(fs::is_directory(folder));
}

// Each copy is handed on as it is written, and the line at the end names the folder.
TEST_F(Keeper, TheLineAtTheEndSaysWhereTheCopiesWent) {
  pc::MachineSettings settings;
  settings.drives.push_back(state.Mount('C'));
  pc::Machine machine(settings);
  ASSERT_EQ(keeper.Attach(machine), 'D');
  std::vector<fs::path> written;  // what the browser build hands on to its page
  keeper.afterKeeping = [&written](const fs::path& copy) { written.push_back(copy); };
  EXPECT_EQ(keeper.ExitLine("palvoro"), "");
  const std::vector<uint8_t> drawing(kDrawingBytes, 0x5A);
  machine.discards.Tell(Drawing(drawing, pc::DiscardReason::Load));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].parent_path(), folder);
  EXPECT_EQ(written[0].filename().string().rfind("laden-", 0), 0u) << written[0];
  EXPECT_EQ(fs::file_size(written[0]), kDrawingBytes);
  EXPECT_EQ(keeper.ExitLine("palvoro"), "palvoro: 1 kopie van weggegooid werk bewaard in " +
                                            folder.string() +
                                            " (terug te laden via Disk, station D:)");
  machine.discards.Tell(Drawing(drawing, pc::DiscardReason::Close));
  EXPECT_EQ(keeper.ExitLine("palvoro").rfind("palvoro: 2 kopieën van weggegooid werk", 0), 0u);
}

}  // namespace
}  // namespace paint
