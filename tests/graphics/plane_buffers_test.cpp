/*
 * Checks how byte rectangles move between the screen planes and four buffer blocks in machine
 * memory, using SetPlaneTable, SaveBlock, RestoreBlock, ClearPlaneBuffers and PlaneBlock. The
 * fixture registers a table whose entry 3 − p holds plane p's segment, with a stride of 80 for
 * both screen and buffers. Block calls take a byte column and row, width − 1, height − 1, and the
 * buffer origin column and row; screen byte (x, y) pairs with buffer byte (originCol, originRow).
 * The tests read the buffers directly and check the bytes inside and around each rectangle, and
 * that the registers end in their default state.
 */
#include "graphics/plane_buffers.h"

#include <vector>

#include "screen_fixture.h"

namespace graphics::testing {
namespace {

// Four blocks of 38400 bytes, in conventional memory, a little apart.
constexpr uint16_t kPlaneSegment[4] = {0x2000, 0x2A00, 0x3400, 0x3E00};  // planes 0..3
// 38400 bytes is 80 bytes by 480 rows, one plane of a 640x480 picture.
constexpr uint32_t kBlockBytes = 38400;

class PlaneBuffersTest : public ScreenTest {
 protected:
  PlaneBuffersTest() {
    PlaneTable table;
    // The table lists the planes in reverse order. The test at 502 shows that PlaneBlock undoes
    // this.
    for (int plane = 0; plane < 4; ++plane) table.segment[3 - plane] = kPlaneSegment[plane];
    SetPlaneTable(g, table, 80, 80);
  }

  uint8_t* Block(int plane) { return machine().memory.At(kPlaneSegment[plane]); }

  // Colour of picture pixel (x, y) in the buffers.
  uint8_t BufferPixel(int x, int y) {
    uint8_t color = 0;
    for (int plane = 0; plane < 4; ++plane)
      color |= uint8_t(((Block(plane)[y * 80 + x / 8] >> (7 - x % 8)) & 1) << plane);
    return color;
  }

  void FillBuffersWithPattern() {
    for (int plane = 0; plane < 4; ++plane)
      for (uint32_t i = 0; i < kBlockBytes; ++i)
        Block(plane)[i] = uint8_t(i * 13 + plane * 77 + (i / 80) * 5);
  }

  std::vector<uint8_t> Buffers() {
    std::vector<uint8_t> bytes;
    for (int plane = 0; plane < 4; ++plane)
      bytes.insert(bytes.end(), Block(plane), Block(plane) + kBlockBytes);
    return bytes;
  }
};

TEST_F(PlaneBuffersTest, TableFindsPlanePInEntryThreeMinusP) {
  // Plane 0 resolves to 0x2000 even though table entry 0 holds 0x3E00.
  EXPECT_EQ(PlaneBlock(g, 0), machine().memory.At(0x2000));
  EXPECT_EQ(PlaneBlock(g, 3), machine().memory.At(0x3E00));
  EXPECT_EQ(g.transfer.table.segment[0], 0x3E00);
  EXPECT_EQ(g.transfer.screenStride, 80);
  EXPECT_EQ(g.transfer.bufferStride, 80);
}

TEST_F(PlaneBuffersTest, RestoreShowsTheViewOfTheDrawingArea) {
  FillBuffersWithPattern();
  struct Origin {
    uint16_t col, row;
  };
  for (Origin o : {Origin{0, 0}, Origin{7, 56}, Origin{3, 8}}) {
    SCOPED_TRACE(::testing::Message() << "origin " << o.col << "," << o.row);
    vga().ClearMemory();
    // Byte columns 7..79 and rows 0..423 cover screen x ≥ 56 and y ≤ 423.
    RestoreBlock(g, 7, 0, 72, 423, o.col, o.row);
    EXPECT_TRUE(vga().RegistersInDefaultState());
    int wrong = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (x >= 56 && y <= 423)
          wrong += Pixel(x, y) != BufferPixel(x - 56 + 8 * o.col, y + o.row);
        else
          outside += Pixel(x, y) != 0;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outside, 0);
  }
}

TEST_F(PlaneBuffersTest, SaveStoresTheDrawingAreaAtTheOrigin) {
  FillPattern();
  // Filling all four planes with 0xA5 makes each untouched buffer pixel 15 where 0xA5 has a 1 bit
  // and 0 elsewhere.
  ClearPlaneBuffers(g, 0xA5, 38400);
  SaveBlock(g, 7, 0, 72, 423, 7, 56);
  EXPECT_TRUE(vga().RegistersInDefaultState());
  // Origin (7, 56): picture pixels 56..639 x 56..479 come from screen 56..639 x 0..423.
  int wrong = 0, untouched = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (x >= 56 && y >= 56)
        wrong += BufferPixel(x, y) != Pixel(x, y - 56);
      else
        untouched += BufferPixel(x, y) != ((0xA5 >> (7 - x % 8)) & 1 ? 15 : 0);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(untouched, 0);
}

TEST_F(PlaneBuffersTest, RoundTripsLeaveScreenAndBuffersUnchanged) {
  FillPattern();
  FillBuffersWithPattern();
  const auto screen = Snapshot();
  // Save, draw over the area, then restore must bring back the saved screen exactly.
  SaveBlock(g, 7, 0, 72, 423, 2, 40);
  const auto saved = Buffers();
  Box(56, 0, 639, 423, 6, 6, 6);  // drawing over the area, as a tool would
  RestoreBlock(g, 7, 0, 72, 423, 2, 40);
  EXPECT_EQ(Snapshot(), screen);

  FillPattern();
  // Restoring the whole buffers and saving them straight back must leave them as they were after
  // the first save.
  RestoreBlock(g, 0, 0, 79, 479, 0, 0);
  SaveBlock(g, 0, 0, 79, 479, 0, 0);
  EXPECT_EQ(Buffers(), saved);
  EXPECT_TRUE(vga().RegistersInDefaultState());
}

// Byte-exact moves of small rectangles, odd widths and single bytes included: every
// byte inside maps to its place, every byte around is left alone.
TEST_F(PlaneBuffersTest, RectanglesOfAnyWidthMoveExactlyTheirBytes) {
  struct Case {
    uint16_t x, y, widthMinus1, heightMinus1, originCol, originRow;
  };
  // The cases are one byte, a one-byte column of 10 rows, a 7x5 block, a 2x2 block at a far
  // origin, the last byte, and the top row saved into buffer row 479.
  const Case cases[] = {{0, 0, 0, 0, 0, 0},    {5, 3, 0, 9, 2, 1},       {10, 20, 6, 4, 3, 7},
                        {1, 1, 1, 1, 70, 400}, {79, 479, 0, 0, 79, 479}, {0, 0, 79, 0, 0, 479}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y << " w-1 " << c.widthMinus1
                                      << " h-1 " << c.heightMinus1);
    auto inside = [&](uint32_t screenOffset) {
      uint32_t row = screenOffset / 80, col = screenOffset % 80;
      return row >= c.y && row <= uint32_t(c.y + c.heightMinus1) && col >= c.x &&
             col <= uint32_t(c.x + c.widthMinus1);
    };
    // For example, case {10,20,6,4,3,7} maps screen offset 20·80 + 10 = 1610 to (7 + 0)·80 + 3 + 0
    // = 563.
    auto bufferOffset = [&](uint32_t screenOffset) {
      return (c.originRow + screenOffset / 80 - c.y) * 80 + c.originCol + screenOffset % 80 - c.x;
    };

    // Screen to buffers.
    FillPattern();
    ClearPlaneBuffers(g, 0x5A, 38400);
    SaveBlock(g, c.x, c.y, c.widthMinus1, c.heightMinus1, c.originCol, c.originRow);
    // Buffer bytes that the rectangle does not reach must keep 0x5A in every plane.
    std::vector<bool> written(kBlockBytes, false);
    int mismatches = 0;
    for (uint32_t s = 0; s < kBlockBytes; ++s)
      if (inside(s)) {
        written[bufferOffset(s)] = true;
        for (int plane = 0; plane < 4; ++plane)
          mismatches += Block(plane)[bufferOffset(s)] != vga().PlaneByte(plane, s);
      }
    for (uint32_t b = 0; b < kBlockBytes; ++b)
      if (!written[b])
        for (int plane = 0; plane < 4; ++plane) mismatches += Block(plane)[b] != 0x5A;
    EXPECT_EQ(mismatches, 0);

    // Buffers to screen.
    FillBuffersWithPattern();
    vga().ClearMemory();
    RestoreBlock(g, c.x, c.y, c.widthMinus1, c.heightMinus1, c.originCol, c.originRow);
    mismatches = 0;
    for (uint32_t s = 0; s < kBlockBytes; ++s)
      for (int plane = 0; plane < 4; ++plane)
        mismatches += vga().PlaneByte(plane, s) != (inside(s) ? Block(plane)[bufferOffset(s)] : 0);
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(vga().RegistersInDefaultState());
  }
}

TEST_F(PlaneBuffersTest, ClearedBuffersRestoreAsWhiteOrBlack) {
  struct Case {
    uint8_t value, color;
  };
  // Every plane at 0xFF gives colour 15 everywhere, and every plane at 0x00 gives 0.
  for (Case c : {Case{0xFF, 15}, Case{0x00, 0}}) {
    FillPattern();
    FillBuffersWithPattern();
    ClearPlaneBuffers(g, c.value, 38400);
    RestoreBlock(g, 0, 0, 79, 479, 0, 0);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) wrong += Pixel(x, y) != c.color;
    EXPECT_EQ(wrong, 0) << "value " << int(c.value);
  }
}

TEST_F(PlaneBuffersTest, ClearStopsAtTheCount) {
  for (int plane = 0; plane < 4; ++plane) Block(plane)[100] = 0x11;
  // The count is in bytes per plane, so bytes 0..99 change and byte 100 keeps 0x11.
  ClearPlaneBuffers(g, 0x3C, 100);
  for (int plane = 0; plane < 4; ++plane) {
    EXPECT_EQ(Block(plane)[0], 0x3C);
    EXPECT_EQ(Block(plane)[99], 0x3C);
    EXPECT_EQ(Block(plane)[100], 0x11);
  }
}

TEST_F(PlaneBuffersTest, ConverterSizedBlocksAndOtherOffsetsWork) {
  // Blocks of 40000 bytes, the table's offsets not zero: only the layout matters.
  PlaneTable table;
  const uint16_t segments[4] = {0x5000, 0x5A00, 0x6400, 0x6E00};
  for (int plane = 0; plane < 4; ++plane) {
    table.segment[3 - plane] = segments[plane];
    // Entry 3 − plane gets offset 16·plane + 3, so each plane's block starts at a different offset
    // inside its segment.
    table.offset[3 - plane] = uint16_t(16 * plane + 3);
  }
  SetPlaneTable(g, table, 80, 80);
  ClearPlaneBuffers(g, 0x00, 38400);
  machine().memory.At(0x6E00, 3 * 16 + 3)[0] = 0x80;  // plane 3, pixel (0, 0)
  machine().memory.At(0x5000, 3)[80] = 0x01;          // plane 0, pixel (7, 1)
  RestoreBlock(g, 0, 0, 79, 479, 0, 0);
  // The restore reads each plane at the segment and offset from the table, so pixel (0,0) has only
  // plane 3 set and comes out as 8.
  EXPECT_EQ(Pixel(0, 0), 8);
  EXPECT_EQ(Pixel(7, 1), 1);
  EXPECT_EQ(Pixel(1, 0), 0);
}

}  // namespace
}  // namespace graphics::testing
