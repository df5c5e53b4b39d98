// The title menu's load and save actions: a cancelled load keeps the picture, a refused file
// shows its reason in the browser's panel and the browser comes back, a chosen file loads
// onto a white picture; a cancelled save writes nothing, an entered name saves.
#include "paint/load_save_actions.h"

#include <gtest/gtest.h>

#include "files/ilbm_header.h"
#include "tests/files/dialog_fixture.h"
#include "tests/paint/palvoro_harness.h"

namespace files::testing {
namespace {

using paint::ActionResult;

constexpr int kNameX = 120;
int NameY(int k) {
  return 183 + 16 * k;
}

class ActionTest : public DialogTest {
 protected:
  ActionTest() {
    for (int plane = 0; plane < 4; ++plane) {
      for (int i = 0; i < 38400; ++i) Plane(plane)[i] = uint8_t(i * 13 + plane * 7);
    }
    picture_ = BufferSnapshot();
  }

  ActionResult Load(pc::ScriptHost& script) {
    ActionResult result = ActionResult::BackToMenu;
    EXPECT_TRUE(Run(script, [&] { result = paint::LoadAction(in, state, 1, menuButtons); }));
    EXPECT_TRUE(script.Exhausted());
    return result;
  }

  ActionResult Save(pc::ScriptHost& script) {
    ActionResult result = ActionResult::BackToMenu;
    EXPECT_TRUE(Run(script, [&] { result = paint::SaveAction(in, state); }));
    EXPECT_TRUE(script.Exhausted());
    return result;
  }

  std::vector<uint8_t> picture_;
};

TEST_F(ActionTest, CancelledLoadKeepsThePicture) {
  WriteBytes(
      folder() / "SOME.LBM",
      FormBuilder().Chunk("BMHD", Bmhd({16, 2})).Chunk("BODY", Body(16, 2, PatternPixel)).Bytes());
  pc::ScriptHost script;
  script.Wait(300).Escape();
  EXPECT_EQ(Load(script), ActionResult::BackToMenu);
  EXPECT_EQ(BufferSnapshot(), picture_);
  EXPECT_EQ(&in.CurrentTable(), &menuButtons);
}

struct Refusal {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* message;
};

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

class RefusedFiles : public ActionTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedFiles, ReasonInThePanelThenTheBrowserAgain) {
  WriteBytes(folder() / "BAD.LBM", GetParam().bytes);
  pc::ScriptHost script;
  script.Wait(300).Click(kNameX, NameY(0)).Wait(300).Check([&](pc::Machine&) {
    EXPECT_TRUE(GreyTextAt(26, 12, GetParam().message));
    EXPECT_TRUE(GreyTextAt(26, 14, "Druk op een toets om verder te gaan!"));
  });
  script.KeyPress({pc::scan::kSpace, ' '}).Wait(300).Check([&](pc::Machine&) {
    EXPECT_TRUE(GreyTextAt(26, 14, "Selekteer een bestand met de muis ..."));
    EXPECT_TRUE(GreyTextAt(11, 11, "BAD.LBM"));
  });
  script.Escape();
  EXPECT_EQ(Load(script), ActionResult::BackToMenu);
  EXPECT_EQ(BufferSnapshot(), picture_);  // neither the refusal nor the cancel cleared it
}

std::vector<uint8_t> Planes(uint8_t planes, uint8_t compression, uint16_t width = 16) {
  return FormBuilder()
      .Chunk("BMHD", Bmhd({width, 2, planes, 0, compression}))
      .Chunk("BODY", Body(16, 2, PatternPixel))
      .Bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedFiles,
    ::testing::Values(
        Refusal{"Text",
                {'g', 'e', 'e', 'n', ' ', 'L', 'B', 'M', '\r', '\n'},
                "Dit is geen LBM-bestand!"},
        Refusal{"Compressed", Planes(8, 1), "Sorry, dit is een gekomprimeerd LBM-bestand!"},
        Refusal{"ThreePlanes", Planes(3, 0), "Sorry, dit is geen 16-kleuren LBM-bestand!"},
        Refusal{"TooWide", Planes(4, 0, 700), "Sorry, dit bestand is te groot!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTest, ChosenFileLoadsOntoAWhitePicture) {
  WriteBytes(folder() / "BAD.LBM", Planes(3, 0));
  WriteBytes(
      folder() / "SMALL.LBM",
      FormBuilder().Chunk("BMHD", Bmhd({16, 2})).Chunk("BODY", Body(16, 2, PatternPixel)).Bytes());
  pc::ScriptHost script;
  // A refused file first: the buffers are cleared only for the file that loads.
  script.Wait(300).Click(kNameX, NameY(0)).Wait(300).KeyPress({pc::scan::kSpace, ' '});
  script.Wait(300).Click(kNameX, NameY(1));
  EXPECT_EQ(Load(script), ActionResult::OpenEditor);
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 640; ++x) {
      uint8_t expected = (y < 2 && x < 16) ? PatternPixel(x, y) : 15;
      ASSERT_EQ(BufferPixel(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(BufferPixel(3, 1), PatternPixel(3, 1));
}

TEST_F(ActionTest, CancelledSaveWritesNothing) {
  pc::ScriptHost script;
  script.Type("PIC.LBM").Escape();
  EXPECT_EQ(Save(script), ActionResult::BackToMenu);
  EXPECT_TRUE(fs::is_empty(folder()));
  EXPECT_EQ(BufferSnapshot(), picture_);
}

TEST_F(ActionTest, EnteredNameSavesAndOpensTheEditor) {
  pc::ScriptHost script;
  script.Type("PIC.LBM").Enter();
  EXPECT_EQ(Save(script), ActionResult::OpenEditor);
  EXPECT_EQ(fs::file_size(folder() / "PIC.LBM"), kSavedFileBytes);
}

// A name typed without an extension is saved as a picture file: the browser lists it
// and it loads back.
TEST_F(ActionTest, ANameTypedWithoutExtensionLoadsBack) {
  pc::ScriptHost save;
  save.Type("tekening").Enter();
  EXPECT_EQ(Save(save), ActionResult::OpenEditor);
  FillBuffers(0);
  pc::ScriptHost load;
  load.Wait(300).Check([&](pc::Machine&) { EXPECT_TRUE(GreyTextAt(11, 11, "TEKENING.LBM")); });
  load.Click(kNameX, NameY(0));
  EXPECT_EQ(Load(load), ActionResult::OpenEditor);
  EXPECT_EQ(BufferSnapshot(), picture_);
}

TEST_F(ActionTest, FailedSaveStillOpensTheEditor) {
  pc::ScriptHost script;
  script.Enter().Wait(500).Click(kOkX, kOkY);
  EXPECT_EQ(Save(script), ActionResult::OpenEditor);
  EXPECT_EQ(script.Bells(), 1);
}

}  // namespace
}  // namespace files::testing

// --- the whole program: draw, save under a typed name, quit, start again, load ------------

namespace paint::testing {
namespace {

constexpr int kFirstNameX = 120, kFirstNameY = 183;
constexpr int kBandTop = 100, kBandRows = 100, kBandFirstByte = 20, kBandBytes = 20;

// A band of the drawing area, plane by plane, straight from video memory.
std::vector<uint8_t> Band(pc::Machine& m) {
  std::vector<uint8_t> bytes;
  for (int plane = 0; plane < 4; ++plane)
    for (int y = kBandTop; y < kBandTop + kBandRows; ++y)
      for (int b = kBandFirstByte; b < kBandFirstByte + kBandBytes; ++b)
        bytes.push_back(m.vga.PlaneByte(plane, uint32_t(y * 80 + b)));
  return bytes;
}

class SaveAndLoadAgain : public PalvoroScenario {};

TEST_F(SaveAndLoadAgain, APictureComesBackWithItsColors) {
  std::vector<uint8_t> drawn;
  pc::DacColor color{};
  // First run: draw (straight into video memory, as a tool would), give colour 4 a new
  // shade, save as KUNST.LBM, stop.
  script.Click(kDrawButton.x, kDrawButton.y).Wait(300).Check([&](pc::Machine& m) {
    for (int plane = 0; plane < 4; ++plane)
      for (int y = kBandTop; y < kBandTop + kBandRows; ++y)
        for (int b = kBandFirstByte; b < kBandFirstByte + kBandBytes; ++b)
          m.vga.SetPlaneByte(plane, uint32_t(y * 80 + b), uint8_t(y * 3 + b * 17 + plane * 5));
    m.video.SetDacRegister(m.video.ReadPaletteRegister(4), 50, 10, 33);
    drawn = Band(m);
    color = m.video.ReadDacRegister(m.video.ReadPaletteRegister(4));
  });
  script.Click(kMenuButton.x, kMenuButton.y).Wait(300).Click(kSaveButton.x, kSaveButton.y);
  script.Wait(300).Type("KUNST.LBM").Enter().Wait(500);
  script.Click(kMenuButton.x, kMenuButton.y).Wait(300).Click(kStopButton.x, kStopButton.y);
  PalvoroRun first = Run();
  ASSERT_TRUE(first.outcome.terminated);
  ASSERT_TRUE(std::filesystem::exists(settings.drives[0].folder / "KUNST.LBM"));
  EXPECT_EQ(std::filesystem::file_size(settings.drives[0].folder / "KUNST.LBM"), 153738u);

  // Second run: load it through the browser.
  std::vector<uint8_t> shown;
  pc::DacColor loaded{};
  script.Wait(300).Click(kLoadButton.x, kLoadButton.y).Wait(500);
  script.Click(kFirstNameX, kFirstNameY).Wait(800).Check([&](pc::Machine& m) {
    shown = Band(m);
    loaded = m.video.ReadDacRegister(m.video.ReadPaletteRegister(4));
  });
  PalvoroRun second = Run();
  EXPECT_TRUE(second.outcome.scriptFinished);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(shown, drawn);
  EXPECT_EQ(loaded, color);
}

}  // namespace
}  // namespace paint::testing
