// The name entry worked from the keyboard: editing, the 30-character limit, keys without
// a character, Esc and Enter, and the dialog it draws.
#include "files/file_name_entry.h"

#include <gtest/gtest.h>

#include "graphics/text.h"
#include "tests/files/dialog_fixture.h"

namespace files::testing {
namespace {

// Backspace carries the character 0x08, while Left and F1 carry 0, so these are the keys without a
// character.
constexpr pc::Key kBackspace = {pc::scan::kBackspace, 0x08};
constexpr pc::Key kLeft = {pc::scan::kLeft, 0};
constexpr pc::Key kF1 = {pc::scan::kF1, 0};

class NameEntryTest : public DialogTest {
 protected:
  // Runs EnterFileName under the script and expects every scripted key to be used up. The result
  // starts as Cancelled, so a run that never reaches EnterFileName counts as a cancel.
  EntryResult Enter(pc::ScriptHost& script) {
    EntryResult result = EntryResult::Cancelled;
    EXPECT_TRUE(Run(script, [&] { result = EnterFileName(g, state); }));
    EXPECT_TRUE(script.Exhausted());
    return result;
  }
  // Reads the buffer up to its first zero byte, so it gives only what the entry stored as the
  // name.
  std::string Name() const { return state.fileNameBuffer.data(); }
};

TEST_F(NameEntryTest, BackspaceRemovesTheLastCharacter) {
  pc::ScriptHost script;
  script.Type("ABC").KeyPress(kBackspace).Type("D").Wait(100).Check([&](pc::Machine&) {
    // An empty name starts at column 34. After "ABD" the cursor is three columns on, at 37, so the
    // removed C left no gap.
    EXPECT_EQ(graphics::GetCursor(g), (pc::CursorPosition{14, 37}));
  });
  script.Enter();
  EXPECT_EQ(Enter(script), EntryResult::Entered);
  EXPECT_EQ(Name(), "ABD");
}

TEST_F(NameEntryTest, KeysThatChangeNothing) {
  // Backspace and keys without a character on an empty line, then a name typed after them.
  pc::ScriptHost script;
  script.KeyPress(kBackspace).KeyPress(kLeft).KeyPress(kF1).Wait(100).Check([&](pc::Machine&) {
    // Still at column 34, the start of the empty name: none of the three keys moved the cursor.
    EXPECT_EQ(graphics::GetCursor(g), (pc::CursorPosition{14, 34}));
  });
  script.Type("pic.lbm").Enter();
  EXPECT_EQ(Enter(script), EntryResult::Entered);
  EXPECT_EQ(Name(), "pic.lbm");  // stored exactly as typed
}

TEST_F(NameEntryTest, ThirtyCharactersAtMost) {
  pc::ScriptHost script;
  script.Type("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").Wait(100).Check([&](pc::Machine&) {
    // Of the 36 characters typed only 30 are kept, so the cursor stops at 34 + 30 = 64.
    EXPECT_EQ(graphics::GetCursor(g), (pc::CursorPosition{14, 64}));
  });
  script.KeyPress(kBackspace).Type("!").Enter();
  EXPECT_EQ(Enter(script), EntryResult::Entered);
  // The first 30 characters end in "0123". Backspace removes the '3' and '!' takes its place,
  // which gives 30 characters again.
  EXPECT_EQ(Name(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012!");
}

TEST_F(NameEntryTest, EnterAtOnceGivesAnEmptyName) {
  // A name left in the buffer from before must not survive an Enter pressed at once.
  std::snprintf(state.fileNameBuffer.data(), state.fileNameBuffer.size(), "OLD.LBM");
  pc::ScriptHost script;
  script.Enter();
  EXPECT_EQ(Enter(script), EntryResult::Entered);
  EXPECT_EQ(Name(), "");
}

TEST_F(NameEntryTest, EscCancels) {
  pc::ScriptHost script;
  script.Type("HALF").Escape();
  EXPECT_EQ(Enter(script), EntryResult::Cancelled);
}

TEST_F(NameEntryTest, DrawsTheDialog) {
  pc::ScriptHost script;
  script.Wait(100).Check([&](pc::Machine& m) {
    EXPECT_TRUE(GreyTextAt(11, 14, "Geef de bestandsnaam :"));
    EXPECT_EQ(m.vga.PixelAt(80, 135), 15);  // raised outer edge
    EXPECT_EQ(m.vga.PixelAt(584, 346), 0);
    EXPECT_EQ(m.vga.PixelAt(82, 137), 0);  // sunken inner edge
    EXPECT_EQ(m.vga.PixelAt(582, 344), 15);
    EXPECT_EQ(m.vga.PixelAt(400, 230), 0);  // black field
    EXPECT_EQ(m.vga.PixelAt(522, 241), 15);
    EXPECT_EQ(m.vga.PixelAt(263, 230), 7);
  });
  script.Escape();
  EXPECT_EQ(Enter(script), EntryResult::Cancelled);
}

}  // namespace
}  // namespace files::testing
