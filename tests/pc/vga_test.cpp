// The adapter model against the real VGA's write and read paths: latches, the four
// functions and the rotate, Enable Set/Reset, Bit Mask, Map Mask, read modes, write
// modes 1-3, chain-4, and the DAC and attribute ports. The block calls against the
// same number of single accesses, in every register state they take a shortcut in or
// fall back from.
#include "pc/vga/vga.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "pc/core/costs.h"

namespace pc {
namespace {

using Planes = std::array<uint8_t, 4>;

class VgaTest : public ::testing::Test {
 protected:
  // Puts one byte per plane at `offset` without going through the write path.
  void Put(uint16_t offset, Planes bytes) {
    for (int p = 0; p < 4; ++p) vga.SetPlaneByte(p, offset, bytes[p]);
  }
  Planes Get(uint16_t offset) const {
    Planes r;
    for (int p = 0; p < 4; ++p) r[p] = vga.PlaneByte(p, offset);
    return r;
  }
  // Loads the latches from offset 0, then writes `value` to offset 1, whose own old
  // contents (all 5Ah) must not leak into the result: only the latches count.
  Planes WriteThroughLatches(Planes latches, uint8_t value) {
    Put(0, latches);
    Put(1, {0x5A, 0x5A, 0x5A, 0x5A});
    vga.Read(0);
    vga.Write(1, value);
    return Get(1);
  }

  Clock clock;
  Vga vga{clock};
};

constexpr Planes kLatches = {0x0F, 0x33, 0x55, 0xFF};

struct FunctionCase {
  const char* name;
  uint8_t dataRotate;  // function in bits 3-4, rotate count in bits 0-2
  uint8_t value;
  Planes expected;
};

TEST_F(VgaTest, WriteMode0CombinesRotatedValueWithLatchesThroughFunction) {
  const FunctionCase cases[] = {
      {"replace", 0x00, 0xF0, {0xF0, 0xF0, 0xF0, 0xF0}},
      {"and", 0x08, 0xF0, {0x00, 0x30, 0x50, 0xF0}},
      {"or", 0x10, 0xF0, {0xFF, 0xF3, 0xF5, 0xFF}},
      {"xor", 0x18, 0xF0, {0xFF, 0xC3, 0xA5, 0x0F}},
      {"replace rotate 1", 0x01, 0x01, {0x80, 0x80, 0x80, 0x80}},
      {"replace rotate 4", 0x04, 0x0F, {0xF0, 0xF0, 0xF0, 0xF0}},
      {"xor rotate 3", 0x1B, 0x81, {0x3F, 0x03, 0x65, 0xCF}},
      {"and rotate 7", 0x0F, 0x80, {0x01, 0x01, 0x01, 0x01}},
  };
  for (const FunctionCase& c : cases) {
    SCOPED_TRACE(c.name);
    vga.WriteGraphics(vgareg::kDataRotate, c.dataRotate);
    EXPECT_EQ(WriteThroughLatches(kLatches, c.value), c.expected);
  }
}

TEST_F(VgaTest, BitMaskKeepsLatchBitsNotTheDestinationsOwnBits) {
  vga.WriteGraphics(vgareg::kBitMask, 0x0F);
  EXPECT_EQ(WriteThroughLatches({0xAA, 0x00, 0xFF, 0x3C}, 0xFF), (Planes{0xAF, 0x0F, 0xFF, 0x3F}));
  // Through the ports, as OUT 3CEh / 3CFh.
  vga.Out(vgareg::kGraphicsIndex, vgareg::kBitMask);
  vga.Out(vgareg::kGraphicsData, 0x80);
  EXPECT_EQ(vga.In(vgareg::kGraphicsData), 0x80);
  EXPECT_EQ(WriteThroughLatches({0x00, 0x7F, 0xFF, 0x01}, 0xFF), (Planes{0x80, 0xFF, 0xFF, 0x81}));
}

TEST_F(VgaTest, EnableSetResetReplacesTheValueOnlyInEnabledPlanes) {
  vga.WriteGraphics(vgareg::kSetReset, 0x01);        // plane 0 set, plane 2 reset
  vga.WriteGraphics(vgareg::kEnableSetReset, 0x05);  // planes 0 and 2 take Set/Reset
  EXPECT_EQ(WriteThroughLatches(kLatches, 0x3C), (Planes{0xFF, 0x3C, 0x00, 0x3C}));
  // With XOR and a bit mask, as the line drawer uses it: colour 6 XORed on bit 7.
  vga.WriteGraphics(vgareg::kSetReset, 0x06);
  vga.WriteGraphics(vgareg::kEnableSetReset, 0x0F);
  vga.WriteGraphics(vgareg::kDataRotate, 0x18);
  vga.WriteGraphics(vgareg::kBitMask, 0x80);
  EXPECT_EQ(WriteThroughLatches(kLatches, 0x00), (Planes{0x0F, 0xB3, 0xD5, 0xFF}));
}

TEST_F(VgaTest, MapMaskChoosesThePlanesAWriteReaches) {
  const struct {
    uint8_t mapMask;
    Planes expected;
  } cases[] = {
      {0x0F, {0xC3, 0xC3, 0xC3, 0xC3}},
      {0x0A, {0x11, 0xC3, 0x44, 0xC3}},
      {0x01, {0xC3, 0x22, 0x44, 0x88}},
      {0x00, {0x11, 0x22, 0x44, 0x88}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mapMask));
    Put(7, {0x11, 0x22, 0x44, 0x88});
    vga.Out(vgareg::kSequencerIndex, vgareg::kMapMask);
    vga.Out(vgareg::kSequencerData, c.mapMask);
    vga.Read(7);
    vga.Write(7, 0xC3);
    EXPECT_EQ(Get(7), c.expected);
  }
}

TEST_F(VgaTest, ReadMode0ReturnsTheSelectedPlaneAndLoadsAllLatches) {
  Put(100, {0x11, 0x22, 0x44, 0x88});
  for (int p = 0; p < 4; ++p) {
    vga.WriteGraphics(vgareg::kReadMapSelect, uint8_t(p));
    EXPECT_EQ(vga.Read(100), 0x11 << p);
    EXPECT_EQ(vga.Latches(), 0x88442211u);
  }
}

// Eight pixels of colours 0..7, left to right, for the colour compare cases.
constexpr Planes kColors0To7 = {0x55, 0x33, 0x0F, 0x00};

TEST_F(VgaTest, ReadMode1ComparesColorsInTheCaredPlanes) {
  const struct {
    uint8_t compare, dontCare, expected;
  } cases[] = {
      {5, 0x0F, 0x04},  // only pixel 5 has colour 5
      {0, 0x0F, 0x80},  // only pixel 0 is black
      {8, 0x0F, 0x00},  // no pixel uses plane 3
      {1, 0x01, 0x55},  // plane 0 only: every odd colour
      {0, 0x00, 0xFF},  // nothing cared about: all match
      {6, 0x06, 0x03},  // planes 1 and 2: colours 6 and 7
  };
  Put(3, kColors0To7);
  vga.WriteGraphics(vgareg::kMode, 0x08);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.compare) << "/" << int(c.dontCare));
    vga.WriteGraphics(vgareg::kColorCompare, c.compare);
    vga.WriteGraphics(vgareg::kColorDontCare, c.dontCare);
    EXPECT_EQ(vga.Read(3), c.expected);
  }
}

TEST_F(VgaTest, WriteMode1CopiesLatchesIgnoringValueFunctionAndBitMask) {
  vga.WriteGraphics(vgareg::kMode, 0x01);
  vga.WriteGraphics(vgareg::kBitMask, 0x0F);
  vga.WriteGraphics(vgareg::kDataRotate, 0x18);
  EXPECT_EQ(WriteThroughLatches(kLatches, 0x00), kLatches);
  vga.WriteSequencer(vgareg::kMapMask, 0x03);  // but the Map Mask still applies
  EXPECT_EQ(WriteThroughLatches(kLatches, 0x00), (Planes{0x0F, 0x33, 0x5A, 0x5A}));
}

TEST_F(VgaTest, WriteMode2SpreadsTheColorUnderTheBitMask) {
  vga.WriteGraphics(vgareg::kMode, 0x02);
  vga.WriteGraphics(vgareg::kBitMask, 0x81);
  // Colour 0Ah into pixels 0 and 7; the others keep the latched colours 0..7.
  EXPECT_EQ(WriteThroughLatches(kColors0To7, 0x0A), (Planes{0x54, 0xB3, 0x0E, 0x81}));
  // The function applies too: XOR colour 3 onto pixel 0 (colour 0) and 7 (colour 7).
  vga.WriteGraphics(vgareg::kDataRotate, 0x18);
  EXPECT_EQ(WriteThroughLatches(kColors0To7, 0x03), (Planes{0xD4, 0xB2, 0x0F, 0x00}));
}

TEST_F(VgaTest, WriteMode3UsesSetResetWithValueAndBitMaskAsMask) {
  vga.WriteGraphics(vgareg::kMode, 0x03);
  vga.WriteGraphics(vgareg::kSetReset, 0x0C);
  vga.WriteGraphics(vgareg::kEnableSetReset, 0x00);  // ignored in write mode 3
  vga.WriteGraphics(vgareg::kBitMask, 0xF0);
  // Mask = 3Ch AND F0h = 30h: pixels 2 and 3 become colour 0Ch.
  EXPECT_EQ(WriteThroughLatches(kColors0To7, 0x3C), (Planes{0x45, 0x03, 0x3F, 0x30}));
  // The value is rotated first: 0Fh rotated by 4 is F0h.
  vga.WriteGraphics(vgareg::kDataRotate, 0x04);
  EXPECT_EQ(WriteThroughLatches(kColors0To7, 0x0F), (Planes{0x05, 0x03, 0xFF, 0xF0}));
}

TEST_F(VgaTest, Chain4AddressesPlaneByTheLowBitsAndHonoursMapMask) {
  vga.ResetRegisters(true);
  for (uint16_t a = 0; a < 8; ++a) vga.Write(a, uint8_t(0x10 + a));
  for (uint16_t a = 0; a < 8; ++a) {
    EXPECT_EQ(vga.ChainedByte(a), 0x10 + a);
    EXPECT_EQ(vga.PlaneByte(a & 3, a >> 2), 0x10 + a);
    EXPECT_EQ(vga.Read(a), 0x10 + a);
  }
  vga.WriteSequencer(vgareg::kMapMask, 0x01);
  vga.Write(4, 0xEE);  // plane 0: written
  vga.Write(5, 0xEE);  // plane 1: masked off
  EXPECT_EQ(vga.ChainedByte(4), 0xEE);
  EXPECT_EQ(vga.ChainedByte(5), 0x15);
  EXPECT_EQ(vga.ChainedByte(0xFFFF), 0);
}

TEST_F(VgaTest, DacPortsAutoIncrementAndKeepSixBits) {
  vga.Out(vgareg::kDacWriteIndex, 0xFF);
  const uint8_t values[] = {1, 2, 3, 0xFF, 0x40, 0x3F};
  for (uint8_t v : values) vga.Out(vgareg::kDacData, v);
  EXPECT_EQ(vga.Dac(0xFF), (DacColor{1, 2, 3}));
  EXPECT_EQ(vga.Dac(0x00), (DacColor{63, 0, 63}));  // index wrapped to 0
  vga.Out(vgareg::kDacReadIndex, 0xFF);
  uint8_t read[6];
  for (uint8_t& r : read) r = vga.In(vgareg::kDacData);
  EXPECT_EQ((std::array<uint8_t, 6>{read[0], read[1], read[2], read[3], read[4], read[5]}),
            (std::array<uint8_t, 6>{1, 2, 3, 63, 0, 63}));
  // A new write index restarts the red, green, blue sequence.
  vga.Out(vgareg::kDacWriteIndex, 9);
  vga.Out(vgareg::kDacData, 7);
  vga.Out(vgareg::kDacWriteIndex, 9);
  for (uint8_t v : {4, 5, 6}) vga.Out(vgareg::kDacData, v);
  EXPECT_EQ(vga.Dac(9), (DacColor{4, 5, 6}));
}

TEST_F(VgaTest, AttributePortAlternatesIndexAndDataUntilStatusReadResetsIt) {
  vga.In(vgareg::kInputStatus1);
  vga.Out(vgareg::kAttributePort, 0x05);
  vga.Out(vgareg::kAttributePort, 0x2A);
  EXPECT_EQ(vga.AttributePalette(5), 0x2A);
  vga.Out(vgareg::kAttributePort, 0x26);  // index again (with the address-source bit)
  vga.Out(vgareg::kAttributePort, 0x11);
  EXPECT_EQ(vga.AttributePalette(6), 0x11);
  EXPECT_EQ(vga.In(vgareg::kAttributeData), 0x11);
  // Index written, then a status read: the next byte is an index, not data.
  vga.Out(vgareg::kAttributePort, 0x07);
  vga.In(vgareg::kInputStatus1);
  vga.Out(vgareg::kAttributePort, 0x08);
  vga.Out(vgareg::kAttributePort, 0x3F);
  EXPECT_EQ(vga.AttributePalette(7), 0x00);
  EXPECT_EQ(vga.AttributePalette(8), 0x3F);
  // Registers above the palette: colour plane enable.
  vga.Out(vgareg::kAttributePort, 0x32);
  vga.Out(vgareg::kAttributePort, 0x07);
  EXPECT_EQ(vga.AttributeRegister(vgareg::kAttrColorPlaneEnable), 0x07);
}

TEST_F(VgaTest, ResetRegistersRestoresMode12hStateAndAccessesChargeTheClock) {
  vga.WriteGraphics(vgareg::kSetReset, 3);
  vga.WriteGraphics(vgareg::kBitMask, 1);
  vga.WriteGraphics(vgareg::kMode, 2);
  vga.WriteSequencer(vgareg::kMapMask, 4);
  EXPECT_FALSE(vga.RegistersInDefaultState());
  vga.ResetRegisters(false);
  EXPECT_TRUE(vga.RegistersInDefaultState());
  uint64_t before = clock.Now();
  vga.Read(0);
  vga.Write(0, 1);
  vga.Out(vgareg::kGraphicsIndex, 0);
  EXPECT_EQ(clock.Now() - before, cost::kVideoRead + cost::kVideoWrite + cost::kPortWrite);
}

// --- block access ------------------------------------------------------------------

// A register write as a program makes it: Graphics Controller or Sequencer, index, value.
struct RegisterWrite {
  bool sequencer;
  uint8_t index, value;
};
constexpr RegisterWrite Gc(uint8_t index, uint8_t value) {
  return {false, index, value};
}
constexpr RegisterWrite Seq(uint8_t index, uint8_t value) {
  return {true, index, value};
}

// Two adapters with their own clocks, the same planes and the same registers: one is
// driven byte by byte, the other through the block calls.
class VgaBlockTest : public ::testing::Test {
 protected:
  VgaBlockTest() {
    for (uint32_t o = 0; o < Vga::kPlaneBytes; ++o)
      for (int p = 0; p < 4; ++p) {
        const uint8_t b = uint8_t(o * 13 + (o >> 8) * 7 + p * 61);
        single.SetPlaneByte(p, o, b);
        block.SetPlaneByte(p, o, b);
      }
  }
  void Apply(std::initializer_list<RegisterWrite> writes) {
    for (const RegisterWrite& w : writes)
      for (Vga* v : {&single, &block}) {
        if (w.sequencer) {
          v->WriteSequencer(w.index, w.value);
        } else {
          v->WriteGraphics(w.index, w.value);
        }
      }
  }
  // Offset of the first plane word that differs, or -1.
  int FirstDifference() const {
    for (uint32_t o = 0; o < Vga::kPlaneBytes; ++o)
      if (single.PlaneWords()[o] != block.PlaneWords()[o]) return int(o);
    return -1;
  }
  // Both latches loaded from the same offset, so functions and masks see real data.
  void LoadLatches(uint16_t offset) {
    single.Read(offset);
    block.Read(offset);
  }

  Clock singleClock, blockClock;
  Vga single{singleClock};
  Vga block{blockClock};
};

struct BlockState {
  const char* name;
  std::initializer_list<RegisterWrite> registers;
};

// Register states for the block calls: the plain replace that the redraw uses, and every
// departure from it that must fall back to the full write or read path.
const BlockState kBlockStates[] = {
    {"replace, all planes", {}},
    {"replace, one plane", {Seq(vgareg::kMapMask, 0x04)}},
    {"replace, planes 1 and 3", {Seq(vgareg::kMapMask, 0x0A)}},
    {"no plane enabled", {Seq(vgareg::kMapMask, 0x00)}},
    {"xor", {Gc(vgareg::kDataRotate, 0x18)}},
    {"and, rotate 3", {Gc(vgareg::kDataRotate, 0x0B)}},
    {"or, planes 0 and 2", {Gc(vgareg::kDataRotate, 0x10), Seq(vgareg::kMapMask, 0x05)}},
    {"bit mask", {Gc(vgareg::kBitMask, 0x3C)}},
    {"set/reset in written planes",
     {Gc(vgareg::kEnableSetReset, 0x03), Gc(vgareg::kSetReset, 0x05)}},
    // Enabled only where the Map Mask lets nothing through: the replace shortcut holds.
    {"set/reset in masked-off planes",
     {Gc(vgareg::kSetReset, 0x0F), Gc(vgareg::kEnableSetReset, 0x0C), Seq(vgareg::kMapMask, 0x03)}},
    // ... until the Map Mask opens those planes.
    {"map mask opened onto set/reset",
     {Seq(vgareg::kMapMask, 0x03), Gc(vgareg::kSetReset, 0x0F), Gc(vgareg::kEnableSetReset, 0x0C),
      Seq(vgareg::kMapMask, 0x0F)}},
    {"set/reset, xor, bit mask, as the primitives draw",
     {Gc(vgareg::kSetReset, 0x06), Gc(vgareg::kEnableSetReset, 0x0F), Gc(vgareg::kDataRotate, 0x18),
      Gc(vgareg::kBitMask, 0x81)}},
    {"write mode 1", {Gc(vgareg::kMode, 0x01)}},
    {"write mode 2, xor", {Gc(vgareg::kMode, 0x02), Gc(vgareg::kDataRotate, 0x18)}},
    {"write mode 3", {Gc(vgareg::kMode, 0x03), Gc(vgareg::kSetReset, 0x0A)}},
    {"read map select 2", {Gc(vgareg::kReadMapSelect, 2)}},
    {"read mode 1",
     {Gc(vgareg::kMode, 0x08), Gc(vgareg::kColorCompare, 0x05), Gc(vgareg::kColorDontCare, 0x07)}},
    {"chain-4", {Seq(vgareg::kMemoryMode, 0x0E), Gc(vgareg::kMode, 0x40)}},
    {"chain-4, map mask", {Seq(vgareg::kMemoryMode, 0x0E), Seq(vgareg::kMapMask, 0x06)}},
};

// Runs that cover the sixteen- and four-byte steps, the odd bytes after them, a single
// byte, none, and a run that wraps from the top of the window to offset 0.
const struct {
  uint16_t offset, count;
} kRuns[] = {{80, 73}, {1000, 16}, {2001, 3}, {7, 1}, {300, 0}, {0xFFF0, 37}};

TEST_F(VgaBlockTest, WriteBytesMatchesSingleWritesInEveryRegisterState) {
  std::vector<uint8_t> source(80);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 37 + 11);
  for (const BlockState& state : kBlockStates) {
    SCOPED_TRACE(state.name);
    Apply(state.registers);
    for (const auto& run : kRuns) {
      SCOPED_TRACE(testing::Message() << run.offset << "+" << run.count);
      LoadLatches(uint16_t(run.offset + 5000));
      const uint64_t singleChanges = single.ChangeCount(), blockChanges = block.ChangeCount();
      const uint64_t singleStart = singleClock.Now(), blockStart = blockClock.Now();
      for (uint16_t i = 0; i < run.count; ++i) single.Write(uint16_t(run.offset + i), source[i]);
      block.WriteBytes(run.offset, source.data(), run.count);
      EXPECT_EQ(FirstDifference(), -1);
      EXPECT_EQ(block.Latches(), single.Latches());
      EXPECT_EQ(blockClock.Now() - blockStart, singleClock.Now() - singleStart);
      EXPECT_EQ(blockClock.Now() - blockStart, run.count * cost::kVideoWrite);
      EXPECT_EQ(block.ChangeCount() != blockChanges, single.ChangeCount() != singleChanges);
    }
    single.ResetRegisters(false);
    block.ResetRegisters(false);
  }
}

TEST_F(VgaBlockTest, ReadBytesMatchesSingleReadsAndLeavesTheLastBytesLatches) {
  for (const BlockState& state : kBlockStates) {
    SCOPED_TRACE(state.name);
    Apply(state.registers);
    for (const auto& run : kRuns) {
      SCOPED_TRACE(testing::Message() << run.offset << "+" << run.count);
      LoadLatches(uint16_t(run.offset + 5000));
      std::vector<uint8_t> one(run.count), many(run.count, 0xEE);
      const uint64_t singleStart = singleClock.Now(), blockStart = blockClock.Now();
      for (uint16_t i = 0; i < run.count; ++i) one[i] = single.Read(uint16_t(run.offset + i));
      block.ReadBytes(run.offset, many.data(), run.count);
      EXPECT_EQ(many, one);
      EXPECT_EQ(block.Latches(), single.Latches());
      EXPECT_EQ(blockClock.Now() - blockStart, singleClock.Now() - singleStart);
      EXPECT_EQ(blockClock.Now() - blockStart, run.count * cost::kVideoRead);
      EXPECT_EQ(FirstDifference(), -1);
    }
    single.ResetRegisters(false);
    block.ResetRegisters(false);
  }
}

// Not only the same as single accesses: the bytes land where the adapter puts them.
TEST_F(VgaTest, BlockCallsMoveBytesToAndFromTheSelectedPlane) {
  std::array<uint8_t, 21> bytes;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(0xC0 + i);
  for (uint16_t o = 0; o < 40; ++o) Put(o, {0x11, 0x22, 0x44, 0x88});
  vga.WriteSequencer(vgareg::kMapMask, 0x04);
  vga.WriteBytes(10, bytes.data(), uint16_t(bytes.size()));
  for (uint16_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(Get(uint16_t(10 + i)), (Planes{0x11, 0x22, bytes[i], 0x88})) << i;
  EXPECT_EQ(Get(9), (Planes{0x11, 0x22, 0x44, 0x88}));
  EXPECT_EQ(Get(31), (Planes{0x11, 0x22, 0x44, 0x88}));

  std::array<uint8_t, 21> back{};
  vga.WriteGraphics(vgareg::kReadMapSelect, 2);
  vga.ReadBytes(10, back.data(), uint16_t(back.size()));
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(vga.Latches(), 0x88002211u | uint32_t(bytes.back()) << 16);
  vga.WriteGraphics(vgareg::kReadMapSelect, 3);
  vga.ReadBytes(8, back.data(), 3);
  EXPECT_EQ(back[0], 0x88);
  EXPECT_EQ(back[2], 0x88);
}

// Each register write updates only what depends on it; after any sequence of writes the
// adapter must still behave as its registers say. Here every register leaves its default
// and comes back in another order, through the ports, and the adapter must act exactly
// as one that was never touched.
TEST_F(VgaBlockTest, RegistersBackAtTheirDefaultsBehaveAsNeverChanged) {
  Apply({Gc(vgareg::kMode, 0x0B), Gc(vgareg::kSetReset, 0x0F), Gc(vgareg::kEnableSetReset, 0x0F),
         Gc(vgareg::kDataRotate, 0x1D), Gc(vgareg::kBitMask, 0x10), Gc(vgareg::kReadMapSelect, 3),
         Seq(vgareg::kMapMask, 0x01), Seq(vgareg::kMemoryMode, 0x0E)});
  const std::pair<uint16_t, uint8_t> defaults[] = {
      {vgareg::kSequencerIndex, vgareg::kMemoryMode},    {vgareg::kSequencerData, 0x06},
      {vgareg::kGraphicsIndex, vgareg::kBitMask},        {vgareg::kGraphicsData, 0xFF},
      {vgareg::kGraphicsIndex, vgareg::kSetReset},       {vgareg::kGraphicsData, 0x00},
      {vgareg::kSequencerIndex, vgareg::kMapMask},       {vgareg::kSequencerData, 0x0F},
      {vgareg::kGraphicsIndex, vgareg::kMode},           {vgareg::kGraphicsData, 0x00},
      {vgareg::kGraphicsIndex, vgareg::kDataRotate},     {vgareg::kGraphicsData, 0x00},
      {vgareg::kGraphicsIndex, vgareg::kEnableSetReset}, {vgareg::kGraphicsData, 0x00},
      {vgareg::kGraphicsIndex, vgareg::kReadMapSelect},  {vgareg::kGraphicsData, 0x00},
  };
  for (const auto& [port, value] : defaults) block.Out(port, value);
  ASSERT_TRUE(block.RegistersInDefaultState());

  // `single` never left the defaults.
  single.ResetRegisters(false);
  std::array<uint8_t, 40> source;
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 29 + 3);
  LoadLatches(600);
  single.WriteBytes(100, source.data(), uint16_t(source.size()));
  block.WriteBytes(100, source.data(), uint16_t(source.size()));
  single.Write(200, 0x5A);
  block.Write(200, 0x5A);
  EXPECT_EQ(FirstDifference(), -1);
  std::array<uint8_t, 40> fromSingle, fromBlock;
  single.ReadBytes(90, fromSingle.data(), uint16_t(fromSingle.size()));
  block.ReadBytes(90, fromBlock.data(), uint16_t(fromBlock.size()));
  EXPECT_EQ(fromBlock, fromSingle);
  EXPECT_EQ(block.Read(200), single.Read(200));
  EXPECT_EQ(block.Latches(), single.Latches());
}

// --- rows a host must compose again ------------------------------------------------------

struct RowChange {
  const char* name;
  std::function<void(Vga&)> change;
  std::vector<int> rows;  // the rows reported changed; empty with `all` means none
  bool all;
};

void PrintTo(const RowChange& c, std::ostream* os) {
  *os << c.name;
}

class ChangedRows : public VgaTest, public ::testing::WithParamInterface<RowChange> {};

TEST_P(ChangedRows, AreExactlyTheRowsTouched) {
  EXPECT_TRUE(vga.AllRowsChanged()) << "a new adapter has everything to show";
  vga.ClearChangedRows();
  GetParam().change(vga);
  EXPECT_EQ(vga.AllRowsChanged(), GetParam().all);
  std::vector<int> rows;
  for (int row = 0; row < Vga::kTrackedRows; ++row)
    if (vga.RowChanged(row)) rows.push_back(row);
  if (GetParam().all) {
    EXPECT_EQ(rows.size(), size_t(Vga::kTrackedRows));
  } else {
    EXPECT_EQ(rows, GetParam().rows);
  }
  vga.ClearChangedRows();
  EXPECT_FALSE(vga.AllRowsChanged());
  EXPECT_FALSE(vga.RowChanged(0) || vga.RowChanged(479) || vga.RowChanged(Vga::kTrackedRows - 1));
}

const uint8_t kBytes[100] = {1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Writes, ChangedRows,
    ::testing::Values(
        RowChange{"FirstByte", [](Vga& v) { v.Write(0, 1); }, {0}, false},
        RowChange{"LastByteOfARowAndTheNext",
                  [](Vga& v) { v.Write(79, 1), v.Write(80, 1); },
                  {0, 1},
                  false},
        RowChange{"LastScanLine", [](Vga& v) { v.Write(38399, 1); }, {479}, false},
        RowChange{"BeyondTheScreen", [](Vga& v) { v.Write(65535, 1); }, {819}, false},
        RowChange{"WriteMode2",
                  [](Vga& v) { v.WriteGraphics(vgareg::kMode, 2), v.Write(160, 3); },
                  {2},
                  false},
        RowChange{"BlockAcrossARow", [](Vga& v) { v.WriteBytes(75, kBytes, 10); }, {0, 1}, false},
        RowChange{
            "BlockOfThreeRows", [](Vga& v) { v.WriteBytes(799, kBytes, 100); }, {9, 10, 11}, false},
        RowChange{
            "BlockWrappingAt64K", [](Vga& v) { v.WriteBytes(65530, kBytes, 20); }, {0, 819}, false},
        RowChange{"PlaneByteFromOutside", [](Vga& v) { v.SetPlaneByte(2, 800, 9); }, {10}, false},
        RowChange{"ReadsAndRegistersChangeNothing",
                  [](Vga& v) {
                    v.Read(100);
                    v.WriteGraphics(vgareg::kBitMask, 0x0F);
                    v.WriteSequencer(vgareg::kMapMask, 3);
                    v.In(vgareg::kInputStatus1);
                  },
                  {},
                  false},
        RowChange{"Dac",
                  [](Vga& v) {
                    v.SetDac(7, DacColor{1, 2, 3});
                  },
                  {},
                  true},
        RowChange{"DacPorts",
                  [](Vga& v) {
                    v.Out(vgareg::kDacWriteIndex, 4);
                    for (uint8_t c : {10, 20, 30}) v.Out(vgareg::kDacData, c);
                  },
                  {},
                  true},
        RowChange{"PaletteRegister", [](Vga& v) { v.SetAttributePalette(3, 9); }, {}, true},
        RowChange{"ClearMemory", [](Vga& v) { v.ClearMemory(); }, {}, true},
        RowChange{"TextMemory", [](Vga& v) { v.WriteText(10, 'A'); }, {}, true},
        RowChange{"ChainedMemory", [](Vga& v) { v.SetChainedByte(10, 1); }, {}, true},
        RowChange{"Display", [](Vga& v) { v.SetDisplay(DisplayKind::Planar640x480); }, {}, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pc
