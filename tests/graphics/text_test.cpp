/*
 * Checks text drawing on the graphics screen cell by cell against the BIOS glyph table. The
 * fixture switches to mode 0x12, whose 640 by 480 screen the helpers split into 8 by 16 pixel
 * cells. One helper tests for a glyph XORed in colour 7 onto a background. Another tests only
 * which pixels are lit. A whole-screen count of lit pixels catches drawing outside the expected
 * cells.
 */
#include "graphics/text.h"

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace graphics::testing {
namespace {

class TextTest : public ScreenTest {
 protected:
  // Every test starts from this mode, and the helpers address it as 80 columns by 30 rows of 8 by
  // 16 cells.
  TextTest() { machine().video.SetMode(0x12); }

  // True when the cell shows the glyph XORed in colour 7 onto `under`.
  bool CellShows(int row, int column, uint8_t ch, uint8_t under = 0) const {
    // Glyph rows run top to bottom, and bit 7 is the leftmost pixel. For example, row 3, column 10
    // covers x 80 to 87 and y 48 to 63.
    const uint8_t* glyph = pc::VideoBios::Glyph(ch);
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b) {
        const bool on = (glyph[r] >> (7 - b)) & 1;
        // Glyph pixels must read under ^ 7 and all other pixels under. With the default under of
        // 0, a drawn glyph shows colour 7 on black.
        if (Pixel(column * 8 + b, row * 16 + r) != (on ? under ^ 7 : under)) return false;
      }
    return true;
  }

  // True when exactly the glyph's pixels of the cell are lit, in whatever colour.
  bool CellLitAsGlyph(int row, int column, uint8_t ch) const {
    const uint8_t* glyph = pc::VideoBios::Glyph(ch);
    for (int r = 0; r < 16; ++r)
      for (int b = 0; b < 8; ++b)
        if (((glyph[r] >> (7 - b)) & 1) != (Pixel(column * 8 + b, row * 16 + r) != 0)) return false;
    return true;
  }

  int LitPixels() const {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) n += Pixel(x, y) != 0;
    return n;
  }

  // Adds up the set bits of the 16 glyph rows of each character. Iterating as unsigned char keeps
  // codes 0x80 and above from turning negative before indexing.
  static int GlyphPixels(const std::string& chars) {
    int n = 0;
    for (unsigned char ch : chars)
      for (int r = 0; r < 16; ++r) n += __builtin_popcount(pc::VideoBios::Glyph(ch)[r]);
    return n;
  }
};

struct Placed {
  uint8_t ch;
  int row, column;
};

struct TextCase {
  const char* name;
  std::string text;
  std::vector<Placed> placed;
  pc::CursorPosition cursorAfter;
};

// clang-format off
const TextCase kTextCases[] = {
    {"FFh continues at the start column", "AB\xFF" "CD",
     {{'A', 3, 10}, {'B', 3, 11}, {'C', 4, 10}, {'D', 4, 11}}, {4, 12}},
    {"0Dh continues at column 0", "AB\x0D" "CD",
     {{'A', 3, 10}, {'B', 3, 11}, {'C', 4, 0}, {'D', 4, 1}}, {4, 2}},
    {"two FFh leave an empty line", "A\xFF\xFF" "B", {{'A', 3, 10}, {'B', 5, 10}}, {5, 11}},
    {"ending in a break", "Z\xFF", {{'Z', 3, 10}}, {4, 10}},
    {"0Ah is a character", "\x0A" "e", {{0x0A, 3, 10}, {'e', 3, 11}}, {3, 12}},
    {"empty", "", {}, {3, 10}},
};
// clang-format on

TEST_F(TextTest, DrawTextPlacesCharactersAndBreaks) {
  // Each case starts from a cleared screen with the cursor at row 3, column 10. For example,
  // "AB\xFF" "CD" puts C at row 4, column 10 and leaves the cursor at row 4, column 12.
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    vga().ClearMemory();
    SetCursor(g, 3, 10);
    DrawText(g, c.text.c_str());
    std::string drawn;
    for (const Placed& p : c.placed) {
      EXPECT_TRUE(CellShows(p.row, p.column, p.ch)) << "'" << p.ch << "'";
      drawn += char(p.ch);
    }
    // Every listed cell is checked and the screen started cleared. So equal counts mean nothing
    // was drawn beyond these glyphs.
    EXPECT_EQ(LitPixels(), GlyphPixels(drawn));
    EXPECT_EQ(GetCursor(g), c.cursorAfter);
    EXPECT_TRUE(vga().RegistersInDefaultState());
  }
}

TEST_F(TextTest, TextIsXoredInColorSeven) {
  struct Case {
    uint8_t background, shown;
  };
  // Black on the grey of boxes, dark grey on white, grey on black.
  for (Case c : {Case{7, 0}, Case{15, 8}, Case{0, 7}, Case{9, 14}}) {
    // Fills the whole screen with one colour, so the XOR of the text has a known background.
    Box(0, 0, 639, 479, c.background, c.background, c.background);
    SetCursor(g, 10, 20);
    DrawText(g, "Bestand");
    EXPECT_TRUE(CellShows(10, 20, 'B', c.background));
    EXPECT_TRUE(CellShows(10, 26, 'd', c.background));
    // The pixel at x 161, y 164 lies inside the 'B'. It must equal background XOR 7: 7 gives 0, 15
    // gives 8, 0 gives 7, and 9 gives 14.
    EXPECT_EQ(Pixel(20 * 8 + 1, 10 * 16 + 4), c.shown) << int(c.background);  // in the 'B'
  }
}

TEST_F(TextTest, DrawingTwiceRestoresTheScreen) {
  // A varied background makes the second XOR pass prove it cancels the first on every colour, not
  // only on black. The text also includes FFh, 0Dh and codes above 0x7F.
  FillPattern();
  const auto before = Snapshot();
  const char* text =
      "Geef een naam\xFF"
      "in:\x0D"
      "\xC9\xCD\xBB \x82";
  SetCursor(g, 5, 30);
  DrawText(g, text);
  EXPECT_NE(Snapshot(), before);
  SetCursor(g, 5, 30);
  DrawText(g, text);
  EXPECT_EQ(Snapshot(), before);
}

// The console draws in its own colour (not XOR): glyph pixels lit, the rest of the cell 0.
TEST_F(TextTest, PutCharDrawsAtTheCursorAndMovesOn) {
  // Column 5 becomes column 6 after one character, with no other change to the cursor.
  SetCursor(g, 2, 5);
  PutChar(g, 'X');
  EXPECT_EQ(GetCursor(g), (pc::CursorPosition{2, 6}));
  EXPECT_EQ(LitPixels(), GlyphPixels("X"));
  EXPECT_TRUE(CellLitAsGlyph(2, 5, 'X'));
}

TEST_F(TextTest, InputMarkComesAndGoesWithoutMovingTheCursor) {
  SetCursor(g, 7, 12);
  // The mark is drawn at the cursor, but the cursor must stay where it is so typed input lands on
  // the mark.
  ShowInputMark(g);
  EXPECT_EQ(GetCursor(g), (pc::CursorPosition{7, 12}));
  EXPECT_EQ(LitPixels(), GlyphPixels("_"));
  EXPECT_TRUE(CellLitAsGlyph(7, 12, '_'));
  EraseInputMark(g);
  EXPECT_EQ(GetCursor(g), (pc::CursorPosition{7, 12}));
  // Erasing brings the count back to zero, so the mark removes exactly the pixels it lit.
  EXPECT_EQ(LitPixels(), 0);
  EXPECT_TRUE(vga().RegistersInDefaultState());
}

}  // namespace
}  // namespace graphics::testing
