// Leaving never throws a drawing away: the program knows whether the picture changed since
// it was last loaded, saved or cleared by the draw button, and when the host ends the run
// without asking (a signal) an unsaved picture is kept as REDDINGn.LBM in the root of C:.
// Every way out prints the banner, leaves text mode and returns the host's status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files/ilbm_header.h"
#include "paint/editor.h"
#include "pc/core/exits.h"
#include "tests/paint/palvoro_harness.h"
#include "tests/paint/picture_file.h"

namespace paint::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kSigterm = 143, kSighup = 129;
constexpr Spot kOkButton{330, 277};
constexpr Spot kFirstName{120, 183};

std::string Banner() {
  return "Met dank aan iedereen die tekende, testte en meedacht. Tot ziens!\n\r";
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What the user did before the host ended the run, and whether that left the picture
// with unsaved changes.
struct Story {
  const char* name;
  std::function<void(pc::ScriptHost&, const fs::path& driveC)> steps;
  bool unsaved;
};

void PrintTo(const Story& story, std::ostream* os) {
  *os << story.name;
}

void Draw(pc::ScriptHost& s) {
  s.Click(kDrawButton.x, kDrawButton.y).Wait(300);
}
void Line(pc::ScriptHost& s) {
  s.Drag(150, 100, 400, 300).Wait(300);
}
void Choose(pc::ScriptHost& s, ToolId tool) {
  const Spot at = kToolSpots[int(tool)];
  s.Click(at.x, at.y).Wait(300);
}
void Menu(pc::ScriptHost& s) {
  s.Click(kMenuButton.x, kMenuButton.y).Wait(400);
}
void Save(pc::ScriptHost& s, const char* typed) {
  s.Click(kSaveButton.x, kSaveButton.y).Wait(300).Type(typed).Enter().Wait(600);
}

// A picture file to load: the writer's own format, all colour 2.
void PutPicture(const fs::path& path) {
  std::vector<uint8_t> bytes(files::kIlbmHeaderTemplate.begin(), files::kIlbmHeaderTemplate.end());
  for (int row = 0; row < 480; ++row)
    for (int plane = 0; plane < 4; ++plane) bytes.insert(bytes.end(), 80, plane == 1 ? 0xFF : 0);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const Story kStories[] = {
    {"JustStarted", [](pc::ScriptHost& s, const fs::path&) { s.Wait(300); }, false},
    {"DrawButton", [](pc::ScriptHost& s, const fs::path&) { Draw(s); }, false},
    {"LineDrawn",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
     },
     true},
    {"FilledBoxDrawn",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Choose(s, ToolId::FilledBox);
       Line(s);
     },
     true},
    {"FreehandStroke",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Choose(s, ToolId::Freehand);
       Line(s);
     },
     true},
    {"OnlyScrolledAndUndone",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Choose(s, ToolId::ScrollDown);
       Choose(s, ToolId::Undo);
     },
     false},
    {"UndoAfterDrawingStillCounts",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Choose(s, ToolId::Undo);
     },
     true},
    {"DrawnAndSaved",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Menu(s);
       Save(s, "KUNST.LBM");
     },
     false},
    {"DrawnAgainAfterTheSave",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Menu(s);
       Save(s, "KUNST.LBM");
       Choose(s, ToolId::Box);
       Line(s);
     },
     true},
    {"SaveFailed",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Menu(s);
       Save(s, "");  // no name: the save-error box
       s.Click(kOkButton.x, kOkButton.y).Wait(400);
     },
     true},
    {"DrawnThenLoaded",
     [](pc::ScriptHost& s, const fs::path& c) {
       PutPicture(c / "GROEN.LBM");
       Draw(s);
       Line(s);
       Menu(s);
       s.Click(kLoadButton.x, kLoadButton.y).Wait(500).Click(kFirstName.x, kFirstName.y).Wait(800);
     },
     false},
    {"DrawnAfterTheDrawButtonCleared",
     [](pc::ScriptHost& s, const fs::path&) {
       Draw(s);
       Line(s);
       Menu(s);
       Draw(s);
     },
     false},
};

class Leaving : public PalvoroScenario, public ::testing::WithParamInterface<Story> {
 protected:
  fs::path DriveC() const { return settings.drives[0].folder; }
};

// A signal ends the run: the rescue copy exactly when the picture has unsaved changes.
TEST_P(Leaving, SignalKeepsOnlyAnUnsavedPicture) {
  GetParam().steps(script, DriveC());
  bool unsaved = !GetParam().unsaved;
  script.Check([&](pc::Machine& m) {
    ASSERT_TRUE(m.exitGuard.unsavedWork);
    unsaved = m.exitGuard.unsavedWork();
    throw pc::HostClosed{kSigterm, true};
  });
  const PalvoroRun run = Run();
  EXPECT_EQ(unsaved, GetParam().unsaved);
  ASSERT_TRUE(run.outcome.terminated);
  EXPECT_EQ(run.outcome.returnCode, kSigterm);
  EXPECT_TRUE(EndsWith(run.console, Banner())) << run.console;
  EXPECT_EQ(machine->video.CurrentMode(), 0x03);
  EXPECT_EQ(fs::exists(DriveC() / "REDDING1.LBM"), GetParam().unsaved);
  EXPECT_EQ(machine->exitGuard.rescue,
            GetParam().unsaved ? pc::ExitGuard::Rescue::Written : pc::ExitGuard::Rescue::None);
  EXPECT_FALSE(machine->exitGuard.unsavedWork) << "the guard outlived the program";
}

// The window closed after the user agreed: no copy, status 0, banner.
TEST_P(Leaving, ClosedWindowWritesNothingAndEndsWithZero) {
  GetParam().steps(script, DriveC());
  script.Check([](pc::Machine&) { throw pc::HostClosed{0, false}; });
  const PalvoroRun run = Run();
  ASSERT_TRUE(run.outcome.terminated);
  EXPECT_EQ(run.outcome.returnCode, 0);
  EXPECT_TRUE(EndsWith(run.console, Banner()));
  EXPECT_FALSE(fs::exists(DriveC() / "REDDING1.LBM"));
}

INSTANTIATE_TEST_SUITE_P(Stories, Leaving, ::testing::ValuesIn(kStories),
                         [](const auto& p) { return std::string(p.param.name); });

class RescueCopy : public PalvoroScenario {
 protected:
  fs::path DriveC() const { return settings.drives[0].folder; }
};

// The copy holds what the editor shows, not only the last checkpoint: a box drawn in
// red and a line in blue after scrolling, never stored by a change of tool.
TEST_F(RescueCopy, HoldsThePictureAsShownInItsColors) {
  Draw(script);
  Choose(script, ToolId::FilledBox);
  script.Click(PaletteButton(4).x, PaletteButton(4).y).Wait(200);
  script.Drag(100, 100, 200, 150).Wait(300);
  Choose(script, ToolId::ScrollRight);  // the view moves 8 pixels: the box is checkpointed
  script.Click(PaletteButton(1).x, PaletteButton(1).y).Wait(200);
  script.Drag(300, 300, 500, 300).Wait(300);  // the line is only on the screen
  script.Check([](pc::Machine&) { throw pc::HostClosed{kSighup, true}; });
  const PalvoroRun run = Run();
  EXPECT_EQ(run.outcome.returnCode, kSighup);
  EXPECT_EQ(machine->exitGuard.rescueName, "C:\\REDDING1.LBM");
  const std::vector<uint8_t> file = FileBytes(DriveC() / "REDDING1.LBM");
  ASSERT_EQ(file.size(), files::kSavedFileBytes);
  // Header as every save writes it, with the run's colours.
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + files::kColorMapOffset,
                         files::kIlbmHeaderTemplate.begin()));
  EXPECT_EQ(file[files::kColorMapOffset + 3 * 4], 0xA8);  // colour 4: red 2Ah, in the top bits
  // Screen x maps to picture x - 56 at view column 0, x - 48 after one step right.
  EXPECT_EQ(FilePixel(file, 100 - 56, 100), 4);
  EXPECT_EQ(FilePixel(file, 200 - 56, 150), 4);
  EXPECT_EQ(FilePixel(file, 201 - 56, 151), 15);
  EXPECT_EQ(FilePixel(file, 300 - 48, 300), 1);
  EXPECT_EQ(FilePixel(file, 500 - 48, 300), 1);
  EXPECT_EQ(FilePixel(file, 400 - 48, 301), 15);
}

// How the run ends in the middle of a drag: a signal unwinds to the program; a lost
// display ends it from inside the poll, as the window host cannot unwind through the
// display's library.
enum class Ending { Signal, LostDisplay };

struct CutDrag {
  const char* name;
  ToolId tool;
  Ending ending;
};

void PrintTo(const CutDrag& c, std::ostream* os) {
  *os << c.name;
}

class DragCut : public RescueCopy, public ::testing::WithParamInterface<CutDrag> {
 protected:
  // The drawing area as shown, row by row: screen x 56..639 is picture x 0..583 at view
  // column 0.
  static std::vector<uint8_t> ShownView(pc::Machine& m) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kViewHeight; ++y)
      for (int x = kViewLeft; x < 640; ++x) pixels.push_back(ScreenPixel(m, x, y));
    return pixels;
  }
  static constexpr int kViewLeft = 56, kViewHeight = 424;
};

// The rubber band is drawn by XOR over the picture: the copy holds the picture as it
// was before the drag, neither the band nor the pixels it inverts.
TEST_P(DragCut, CopyHoldsThePictureAsBeforeTheDrag) {
  Draw(script);
  Choose(script, ToolId::FilledBox);
  script.Click(PaletteButton(4).x, PaletteButton(4).y).Wait(200);
  script.Drag(150, 150, 350, 250).Wait(300);  // a red box, drawn
  Choose(script, GetParam().tool);
  std::vector<uint8_t> before;
  script.Check([&](pc::Machine& m) { before = ShownView(m); });
  // From inside the box to outside it: the band crosses red and white.
  script.MoveTo(200, 200).Wait(100).Press().Wait(100).MoveTo(300, 280).Wait(100);
  script.MoveTo(450, 350).Wait(300);
  bool bandShown = false;
  int endedWith = -1;
  script.Check([&](pc::Machine& m) {
    bandShown = ShownView(m) != before;
    if (GetParam().ending == Ending::Signal) throw pc::HostClosed{kSigterm, true};
    ASSERT_TRUE(m.exitGuard.endFromPoll);
    try {
      m.exitGuard.endFromPoll(pc::HostClosed{1, true});
    } catch (const pc::ProgramTerminated& end) {
      endedWith = end.returnCode;
    }
    throw pc::ScriptFinished{};
  });
  const PalvoroRun run = Run();
  ASSERT_TRUE(bandShown) << "no rubber band on the screen when the run ended";
  EXPECT_EQ(GetParam().ending == Ending::Signal ? run.outcome.returnCode : endedWith,
            GetParam().ending == Ending::Signal ? kSigterm : 1);
  EXPECT_TRUE(EndsWith(run.console, Banner()));
  const std::vector<uint8_t> file = FileBytes(DriveC() / "REDDING1.LBM");
  ASSERT_EQ(file.size(), files::kSavedFileBytes);
  int differing = 0;
  for (int y = 0; y < kViewHeight; ++y)
    for (int x = 0; x < 640 - kViewLeft; ++x)
      if (FilePixel(file, x, y) != before[size_t(y * (640 - kViewLeft) + x)]) ++differing;
  EXPECT_EQ(differing, 0) << "pixels of the copy that differ from the picture before the drag";
}

INSTANTIATE_TEST_SUITE_P(
    Tools, DragCut,
    ::testing::Values(CutDrag{"LineSignal", ToolId::Line, Ending::Signal},
                      CutDrag{"FilledBoxSignal", ToolId::FilledBox, Ending::Signal},
                      CutDrag{"BoxSignal", ToolId::Box, Ending::Signal},
                      CutDrag{"LineLostDisplay", ToolId::Line, Ending::LostDisplay},
                      CutDrag{"FilledBoxLostDisplay", ToolId::FilledBox, Ending::LostDisplay},
                      CutDrag{"BoxLostDisplay", ToolId::Box, Ending::LostDisplay}),
    [](const auto& p) { return std::string(p.param.name); });

struct Occupied {
  const char* name;
  std::vector<std::string> present;  // host names in the root of C:, folders ending in '/'
  const char* expected;              // the rescue copy's DOS path
};

void PrintTo(const Occupied& c, std::ostream* os) {
  *os << c.name;
}

class RescueName : public RescueCopy, public ::testing::WithParamInterface<Occupied> {};

// Never over a file of the user's: the next free number, the stem shortened to keep
// 8.3, names matched without regard to case, directories counted too.
TEST_P(RescueName, TakesTheFirstFreeName) {
  for (const std::string& name : GetParam().present) {
    if (name.back() == '/')
      fs::create_directories(DriveC() / name.substr(0, name.size() - 1));
    else
      std::ofstream(DriveC() / name) << "mine";
  }
  Draw(script);
  Line(script);
  script.Check([](pc::Machine&) { throw pc::HostClosed{kSigterm, true}; });
  Run();
  EXPECT_EQ(machine->exitGuard.rescueName, GetParam().expected);
  for (const std::string& name : GetParam().present) {
    if (name.back() != '/') {
      std::ifstream in(DriveC() / name);
      std::string text;
      in >> text;
      EXPECT_EQ(text, "mine") << name;
    }
  }
}

std::vector<std::string> NineTaken() {
  return {"REDDING1.LBM", "REDDING2.LBM", "REDDING3.LBM", "REDDING4.LBM", "REDDING5.LBM",
          "REDDING6.LBM", "REDDING7.LBM", "REDDING8.LBM", "REDDING9.LBM"};
}

INSTANTIATE_TEST_SUITE_P(Names, RescueName,
                         ::testing::Values(Occupied{"Free", {}, "C:\\REDDING1.LBM"},
                                           Occupied{
                                               "FirstTaken", {"REDDING1.LBM"}, "C:\\REDDING2.LBM"},
                                           Occupied{"LowerCaseAndFolder",
                                                    {"redding1.lbm", "REDDING2.LBM/"},
                                                    "C:\\REDDING3.LBM"},
                                           Occupied{"NineTaken", NineTaken(), "C:\\REDDIN10.LBM"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A drive that refuses the copy: reported as failed, and the run still ends properly.
TEST_F(RescueCopy, ReadOnlyDriveFailsQuietlyAndStillEnds) {
  settings.drives[0].readOnly = true;
  Draw(script);
  Line(script);
  script.Check([](pc::Machine&) { throw pc::HostClosed{kSigterm, true}; });
  const PalvoroRun run = Run();
  ASSERT_TRUE(run.outcome.terminated);
  EXPECT_EQ(run.outcome.returnCode, kSigterm);
  EXPECT_TRUE(EndsWith(run.console, Banner()));
  EXPECT_EQ(machine->exitGuard.rescue, pc::ExitGuard::Rescue::Failed);
  EXPECT_TRUE(fs::is_empty(DriveC()));
}

}  // namespace
}  // namespace paint::testing
