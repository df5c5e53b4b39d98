// Every operation of the library expects the adapter's registers as mode 12h sets them
// and leaves them so; a routine that forgot one would spoil the next routine's drawing.
#include <functional>
#include <vector>

#include "graphics/palette.h"
#include "graphics/plane_buffers.h"
#include "graphics/plane_picture.h"
#include "graphics/text.h"
#include "screen_fixture.h"

namespace graphics::testing {
namespace {

class RegisterStateTest : public ScreenTest {
 protected:
  RegisterStateTest() {
    machine().video.SetMode(0x12);
    PlaneTable table;
    for (int entry = 0; entry < 4; ++entry) table.segment[entry] = uint16_t(0x2000 + 0xA00 * entry);
    SetPlaneTable(g, table, 80, 80);
  }
};

struct Operation {
  const char* name;
  std::function<void(Graphics&)> run;
};

// Four planes of 1 byte x 5 rows.
const uint8_t kPlanes[20] = {0xF0, 0x0F, 0xAA, 0x55, 0x81, 0x18, 0x24, 0x42, 0xFF, 0x00,
                             0x3C, 0xC3, 0x99, 0x66, 0x7E, 0xE7, 0x01, 0x80, 0x10, 0x08};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"DrawLine x-major xor",
       [](Graphics& g) {
         g.shape = ShapeParams{600, 3, 400, 2, 9, 0, 0, 0, 0, 0, 0, kXor};
         DrawLine(g);
       }},
      {"DrawLine y-major",
       [](Graphics& g) {
         g.shape = ShapeParams{3, 5, 0, 300, 12, 0, 0, 0, 0, 0, 0, kReplace};
         DrawLine(g);
       }},
      {"DrawLine vertical",
       [](Graphics& g) {
         g.shape = ShapeParams{9, 9, 0, 479, 4, 0, 0, 0, 0, 0, 0, kReplace};
         DrawLine(g);
       }},
      {"DrawLine horizontal",
       [](Graphics& g) {
         g.shape = ShapeParams{3, 620, 7, 7, 5, 0, 0, 0, 0, 0, 0, kXor};
         DrawLine(g);
       }},
      {"DrawBox",
       [](Graphics& g) {
         g.shape = ShapeParams{0, 0, 0, 0, 15, 40, 30, 200, 100, 7, 0, kReplace};
         DrawBox(g);
       }},
      {"ReadPixel", [](Graphics& g) { ReadPixel(g, 77, 66); }},
      {"FillArea",
       [](Graphics& g) {
         SetFillLimits(g, 0, 0, 636, 479);
         g.shape = ShapeParams{0, 0, 0, 0, 3, 300, 300, 320, 310, 3, 3, kReplace};
         DrawBox(g);
         FillArea(g, 305, 305, 11);
       }},
      {"SaveBlock", [](Graphics& g) { SaveBlock(g, 7, 0, 72, 423, 7, 56); }},
      {"RestoreBlock", [](Graphics& g) { RestoreBlock(g, 7, 0, 72, 423, 0, 0); }},
      {"ClearPlaneBuffers", [](Graphics& g) { ClearPlaneBuffers(g, 0xFF, 38400); }},
      {"DrawPicture",
       [](Graphics& g) {
         DrawPicture(g, PlanePicture{3, 4, 1, 5, kPlanes, kPlanes + 5, kPlanes + 10, kPlanes + 15});
       }},
      {"ReadPalette",
       [](Graphics& g) {
         uint8_t map[48];
         ReadPalette(g, map);
       }},
      {"ReadColorMap",
       [](Graphics& g) {
         uint8_t map[48];
         ReadColorMap(g, map);
       }},
      {"DrawText",
       [](Graphics& g) {
         SetCursor(g, 4, 4);
         DrawText(g, "Opslaan\xFFOK");
       }},
      {"PutChar and input marks",
       [](Graphics& g) {
         PutChar(g, 'a');
         ShowInputMark(g);
         EraseInputMark(g);
         GetCursor(g);
       }},
  };
  return operations;
}

TEST_F(RegisterStateTest, EveryOperationLeavesTheModeState) {
  FillPattern();
  for (const Operation& op : Operations()) {
    op.run(g);
    EXPECT_TRUE(vga().RegistersInDefaultState()) << op.name;
    EXPECT_EQ(vga().Graphics(pc::vgareg::kMode), 0) << op.name;
    EXPECT_EQ(vga().Sequencer(pc::vgareg::kMapMask) & 0x0F, 0x0F) << op.name;
  }
}

// A whole-screen write after each operation must store the processor's bytes unchanged
// in all four planes, which only holds when the registers are back in their mode state.
TEST_F(RegisterStateTest, PlainWritesWorkAfterEveryOperation) {
  for (const Operation& op : Operations()) {
    FillPattern();
    op.run(g);
    vga().Read(123);  // latches hold something other than the byte written
    vga().Write(123, 0x3C);
    for (int plane = 0; plane < 4; ++plane)
      EXPECT_EQ(vga().PlaneByte(plane, 123), 0x3C) << op.name << " plane " << plane;
    EXPECT_EQ(vga().Read(124), vga().PlaneByte(0, 124)) << op.name;
  }
}

}  // namespace
}  // namespace graphics::testing
