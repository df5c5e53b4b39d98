// What the program's own buttons throw away is kept by the history keeper: the picture
// with unsaved changes that the stop sign, the draw button, a load or leaving after the
// close question drops, as a whole picture file, and the file a save replaces, byte for
// byte. Nothing is kept when nothing was unsaved, the screens stay as they were, and a
// copy loads back from inside the program through the drive the keeper mounts.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/ilbm_header.h"
#include "paint/editor.h"
#include "paint/history_keeper.h"
#include "pc/core/exits.h"
#include "tests/paint/palvoro_harness.h"
#include "tests/paint/picture_file.h"

namespace paint::testing {
namespace {

namespace fs = std::filesystem;

constexpr Spot kFirstName{120, 183};
constexpr Spot kDiskButton{390, 151};
constexpr Spot DriveButton(char letter) {
  return {225 + 40 * (letter - 'A'), 231};
}
// 13 December 2026, 11:42:05 local time: the moment in the copies' names.
std::time_t TheMoment() {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 13;
  local.tm_hour = 11;
  local.tm_min = 42;
  local.tm_sec = 5;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture file to load: the writer's own format, all colour 2.
std::vector<uint8_t> GreenPicture() {
  std::vector<uint8_t> bytes(files::kIlbmHeaderTemplate.begin(), files::kIlbmHeaderTemplate.end());
  for (int row = 0; row < 480; ++row)
    for (int plane = 0; plane < 4; ++plane) bytes.insert(bytes.end(), 80, plane == 1 ? 0xFF : 0);
  return bytes;
}

void Draw(pc::ScriptHost& s) {
  s.Click(kDrawButton.x, kDrawButton.y).Wait(300);
}
// A line from screen (150, 100): picture pixel (94, 100) is on it.
void Line(pc::ScriptHost& s) {
  s.Drag(150, 100, 400, 300).Wait(300);
}
constexpr int kLineX = 150 - 56, kLineY = 100;
void Menu(pc::ScriptHost& s) {
  s.Click(kMenuButton.x, kMenuButton.y).Wait(400);
}
void Stop(pc::ScriptHost& s) {
  s.Click(kStopButton.x, kStopButton.y).Wait(400);
}
void Save(pc::ScriptHost& s, const char* typed) {
  s.Click(kSaveButton.x, kSaveButton.y).Wait(300).Type(typed).Enter().Wait(600);
}
void LoadFirst(pc::ScriptHost& s) {
  s.Click(kLoadButton.x, kLoadButton.y).Wait(500).Click(kFirstName.x, kFirstName.y).Wait(800);
}
void Close(pc::ScriptHost& s) {
  s.Check([](pc::Machine&) { throw pc::HostClosed{0, false}; });
}

class DiscardHistory : public PalvoroScenario {
 protected:
  DiscardHistory() {
    keeper.now = TheMoment;
    keeper.report = [this](const std::string& line) { reports.push_back(line); };
  }
  fs::path DriveC() const { return settings.drives[0].folder; }

  PalvoroRun RunKept() {
    machine = std::make_unique<pc::Machine>(settings);
    letter = keeper.Attach(*machine);
    return RunPalvoroScripted(*machine, script);
  }

  // The copies, by name.
  std::vector<std::string> Copies() const {
    std::vector<std::string> names;
    if (!fs::exists(history.path())) return names;
    for (const auto& entry : fs::directory_iterator(history.path()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  pvtest::ScratchDrive history{"recovered"};
  HistoryKeeper keeper{history.path()};
  std::vector<std::string> reports;
  char letter = 0;
};

struct Discard {
  const char* name;
  std::function<void(pc::ScriptHost&, const fs::path& driveC)> steps;
  std::vector<std::string> copies;  // what the history holds afterwards
};

void PrintTo(const Discard& d, std::ostream* os) {
  *os << d.name;
}

const Discard kDiscards[] = {
    {"StopWithUnsavedChanges",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Menu(s);
       Stop(s);
     },
     {"stop-20261213-114205.lbm"}},
    {"StopAfterASave",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Menu(s);
       Save(s, "KUNST");
       Menu(s);
       Stop(s);
     },
     {}},
    {"DrawButtonOverUnsavedChanges",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Menu(s);
       Draw(s);
       Close(s);
     },
     {"nieuw-20261213-114205.lbm"}},
    {"DrawButtonOverAClearedPicture",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Menu(s);
       Draw(s);
       Menu(s);
       Stop(s);
     },
     {}},
    {"LoadOverUnsavedChanges",
     [](pc::ScriptHost& s, const fs::path& c) {
       WriteFile(c / "GROEN.LBM", GreenPicture());
       Draw(s);
       Line(s);
       Menu(s);
       LoadFirst(s);
       Close(s);
     },
     {"laden-20261213-114205.lbm"}},
    {"LoadOverAPictureJustLoaded",
     [](pc::ScriptHost& s, const fs::path& c) {
       WriteFile(c / "GROEN.LBM", GreenPicture());
       LoadFirst(s);
       Menu(s);
       LoadFirst(s);
       Close(s);
     },
     {}},
    {"LeavingAfterTheCloseQuestion",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Close(s);
     },
     {"afsluiten-20261213-114205.lbm"}},
    {"ClosingWithNothingUnsaved",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Close(s);
     },
     {}},
    {"TwoDropsInOneSecond",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Menu(s);
       Draw(s);
       Line(s);
       Menu(s);
       Draw(s);
       Line(s);
       Menu(s);
       Stop(s);
     },
     {"nieuw-20261213-114205-2.lbm", "nieuw-20261213-114205.lbm", "stop-20261213-114205.lbm"}},
    {"ASaveOverAnotherFile",
     [](pc::ScriptHost& s, const fs::path& c) {
       WriteFile(c / "KUNST.LBM", std::vector<uint8_t>(500, 0x77));
       Draw(s);
       Line(s);
       Menu(s);
       Save(s, "kunst");
       Close(s);
     },
     {"overschreven-20261213-114205-KUNST.LBM"}},
};

class EachDiscard : public DiscardHistory, public ::testing::WithParamInterface<Discard> {};

TEST_P(EachDiscard, KeepsWhatWasThrownAwayAndNothingElse) {
  GetParam().steps(script, DriveC());
  const PalvoroRun run = RunKept();
  ASSERT_TRUE(run.outcome.terminated) << "the run did not end by itself";
  EXPECT_EQ(run.outcome.returnCode, 0);
  EXPECT_EQ(Copies(), GetParam().copies);
  EXPECT_EQ(keeper.Kept(), int(GetParam().copies.size()));
  EXPECT_TRUE(reports.empty()) << reports.front();
  for (const std::string& name : GetParam().copies) {
    const std::vector<uint8_t> copy = FileBytes(history.path() / name);
    if (name.rfind("overschreven", 0) == 0) {
      EXPECT_EQ(copy, std::vector<uint8_t>(500, 0x77)) << "the replaced file, byte for byte";
      continue;
    }
    // A whole picture file as a save writes it, holding the line that was thrown away.
    ASSERT_EQ(copy.size(), files::kSavedFileBytes) << name;
    EXPECT_TRUE(std::equal(copy.begin(), copy.begin() + files::kColorMapOffset,
                           files::kIlbmHeaderTemplate.begin()));
    EXPECT_NE(FilePixel(copy, kLineX, kLineY), 15) << name;
    EXPECT_EQ(FilePixel(copy, 600, 470), 15) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, EachDiscard, ::testing::ValuesIn(kDiscards),
                         [](const auto& p) { return std::string(p.param.name); });

// A drawing thrown away by the draw button comes back from inside the program: the
// file browser's Disk button offers the keeper's read-only drive, D: beside C:, and the
// copy loads like any picture.
TEST_F(DiscardHistory, ACopyLoadsBackThroughTheDiskButton) {
  Draw(script);
  Line(script);
  Menu(script);
  Draw(script);  // the line is gone from the picture, kept in the history
  script.Check([](pc::Machine& m) { EXPECT_EQ(PicturePixel(m, kLineX, kLineY), 15); });
  Menu(script);
  script.Click(kLoadButton.x, kLoadButton.y).Wait(500);
  script.Click(kDiskButton.x, kDiskButton.y).Wait(500);
  script.Click(DriveButton('D').x, DriveButton('D').y).Wait(500);
  script.Click(kFirstName.x, kFirstName.y).Wait(800);
  uint8_t back = 15;
  script.Check([&](pc::Machine& m) { back = PicturePixel(m, kLineX, kLineY); });
  Close(script);
  const PalvoroRun run = RunKept();
  EXPECT_EQ(letter, 'D');
  ASSERT_EQ(Copies(), std::vector<std::string>{"nieuw-20261213-114205.lbm"});
  const std::vector<uint8_t> copy = FileBytes(history.path() / Copies()[0]);
  EXPECT_NE(back, 15) << "the line did not come back";
  EXPECT_EQ(back, FilePixel(copy, kLineX, kLineY));
  EXPECT_EQ(machine->dos.CurrentDrive(), 2) << "leaving puts C: back";
  // The history's drive is read-only to the program.
  EXPECT_EQ(machine->dos.Create("D:\\MINE.LBM", 0).error, pc::DosError::FailedByCriticalHandler);
}

// "Afsluiten" answered while a line is being dragged (the close question comes at the
// next poll, in the middle of the drag): the copy holds the picture as it was before
// the drag, without the rubber band.
TEST_F(DiscardHistory, ACloseDuringADragKeepsThePictureAsBeforeTheDrag) {
  constexpr int kViewLeft = 56, kViewHeight = 424;
  auto shownView = [](pc::Machine& m) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kViewHeight; ++y)
      for (int x = kViewLeft; x < 640; ++x) pixels.push_back(ScreenPixel(m, x, y));
    return pixels;
  };
  Draw(script);
  const Spot filledBox = kToolSpots[int(ToolId::FilledBox)], line = kToolSpots[int(ToolId::Line)];
  script.Click(filledBox.x, filledBox.y).Wait(300);
  script.Click(PaletteButton(4).x, PaletteButton(4).y).Wait(200);
  script.Drag(150, 150, 350, 250).Wait(300);  // a red box, drawn
  script.Click(line.x, line.y).Wait(300);
  std::vector<uint8_t> before;
  script.Check([&](pc::Machine& m) { before = shownView(m); });
  script.MoveTo(200, 200).Wait(100).Press().Wait(100).MoveTo(450, 350).Wait(300);
  bool bandShown = false;
  script.Check([&](pc::Machine& m) {
    bandShown = shownView(m) != before;
    throw pc::HostClosed{0, false};
  });
  const PalvoroRun run = RunKept();
  ASSERT_TRUE(bandShown) << "no rubber band on the screen when the run ended";
  EXPECT_EQ(run.outcome.returnCode, 0);
  ASSERT_EQ(Copies(), std::vector<std::string>{"afsluiten-20261213-114205.lbm"});
  const std::vector<uint8_t> copy = FileBytes(history.path() / Copies()[0]);
  ASSERT_EQ(copy.size(), files::kSavedFileBytes);
  int differing = 0;
  for (int y = 0; y < kViewHeight; ++y)
    for (int x = 0; x < 640 - kViewLeft; ++x)
      if (FilePixel(copy, x, y) != before[size_t(y * (640 - kViewLeft) + x)]) ++differing;
  EXPECT_EQ(differing, 0) << "pixels of the copy that differ from the picture before the drag";
}

// A keeper that cannot write (its folder cannot be made: a read-only home, a file in
// the way) stops nothing: the stop sign still ends the run, no drive is offered for the
// history, and the failure is one line for standard error.
TEST_F(DiscardHistory, AKeeperThatCannotWriteStopsNothing) {
  std::ofstream(history / "palvoro") << "a file where the folder would go";
  HistoryKeeper blocked(history / "palvoro" / "recovered");
  blocked.report = [this](const std::string& line) { reports.push_back(line); };
  Draw(script);
  Line(script);
  Menu(script);
  Stop(script);
  machine = std::make_unique<pc::Machine>(settings);
  EXPECT_EQ(blocked.Attach(*machine), 0);
  const PalvoroRun run = RunPalvoroScripted(*machine, script);
  ASSERT_TRUE(run.outcome.terminated);
  EXPECT_EQ(run.outcome.returnCode, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("palvoro: kon geen kopie van weggegooid werk bewaren in ", 0), 0u)
      << reports[0];
  EXPECT_EQ(blocked.Kept(), 0);
  EXPECT_EQ(blocked.ExitLine("palvoro"), "");
}

// Keeping copies changes nothing the user sees: the screens of a run with a keeper are
// those of a run without one, a save over a file included (its old bytes are read first).
TEST_F(DiscardHistory, TheScreensStayAsTheyWere) {
  std::vector<std::vector<uint8_t>> screens[2];
  for (int kept = 0; kept < 2; ++kept) {
    pvtest::ScratchDrive c{"palvoro_same"};
    WriteFile(c / "KUNST.LBM", GreenPicture());
    settings.drives = {c.Mount('C')};
    script = pc::ScriptHost();
    auto look = [&screens, kept](pc::Machine& m) {
      std::vector<uint8_t> planes;
      for (int plane = 0; plane < 4; ++plane)
        for (uint32_t offset = 0; offset < 38400; ++offset)
          planes.push_back(m.vga.PlaneByte(plane, offset));
      screens[kept].push_back(std::move(planes));
    };
    Draw(script);
    Line(script);
    script.Check(look);
    Menu(script);
    Save(script, "kunst");
    script.Check(look);
    Line(script);
    Menu(script);
    Draw(script);
    script.Check(look);
    Close(script);
    const PalvoroRun run = kept ? RunKept()
                                : (machine = std::make_unique<pc::Machine>(settings),
                                   RunPalvoroScripted(*machine, script));
    EXPECT_TRUE(run.outcome.terminated);
  }
  EXPECT_EQ(Copies().size(), 2u);
  ASSERT_EQ(screens[0].size(), 3u);
  for (size_t i = 0; i < screens[0].size(); ++i)
    EXPECT_TRUE(screens[0][i] == screens[1][i]) << "screen " << i << " differs";
}

}  // namespace
}  // namespace paint::testing
