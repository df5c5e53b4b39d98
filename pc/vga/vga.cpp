#include "pc/vga/vga.h"

#include "pc/core/costs.h"

namespace pc {
namespace {

// One bit per plane spread to a whole byte lane: bit p set -> lane p = FFh.
constexpr uint32_t Spread(uint8_t nibble) {
  uint32_t r = 0;
  for (int p = 0; p < 4; ++p)
    if (nibble & (1u << p)) r |= 0xFFu << (8 * p);
  return r;
}
constexpr uint32_t Replicate(uint8_t byte) {
  return uint32_t(byte) * 0x01010101u;
}
constexpr uint8_t RotateRight(uint8_t v, uint8_t n) {
  n &= 7;
  return n == 0 ? v : uint8_t((v >> n) | (v << (8 - n)));
}

}  // namespace

Vga::Vga(Clock& clock) : clock_(clock) {
  ResetRegisters(false);
}

void Vga::ResetRegisters(bool chain4) {
  graphics_.fill(0);
  graphics_[vgareg::kMisc] = 0x05;  // graphics, A000h 64 KiB window
  graphics_[vgareg::kColorDontCare] = 0x0F;
  graphics_[vgareg::kBitMask] = 0xFF;
  if (chain4) graphics_[vgareg::kMode] = 0x40;  // 256-colour shift mode
  sequencer_.fill(0);
  sequencer_[vgareg::kMapMask] = 0x0F;
  sequencer_[vgareg::kMemoryMode] = chain4 ? 0x0E : 0x06;
  latches_ = 0;
  Recompute();
}

void Vga::ClearMemory() {
  planes_.fill(0);
  text_.fill(0);
  ++changes_;
}

void Vga::FillText(uint8_t ch, uint8_t attribute) {
  for (uint32_t i = 0; i < kTextBytes; i += 2) {
    text_[i] = ch;
    text_[i + 1] = attribute;
  }
  ++changes_;
}

void Vga::SetTextByte(uint32_t offset, uint8_t value) {
  text_[offset % kTextBytes] = value;
  ++changes_;
}

void Vga::SetChainedByte(uint32_t address, uint8_t value) {
  uint32_t lane = 8 * (address & 3);
  uint32_t& cell = planes_[(address >> 2) & 0xFFFF];
  cell = (cell & ~(0xFFu << lane)) | (uint32_t(value) << lane);
  ++changes_;
}

bool Vga::RegistersInDefaultState() const {
  return graphics_[vgareg::kSetReset] == 0 && graphics_[vgareg::kEnableSetReset] == 0 &&
         graphics_[vgareg::kDataRotate] == 0 && graphics_[vgareg::kReadMapSelect] == 0 &&
         (graphics_[vgareg::kMode] & 0x0B) == 0 && graphics_[vgareg::kBitMask] == 0xFF &&
         (sequencer_[vgareg::kMapMask] & 0x0F) == 0x0F;
}

void Vga::Recompute() {
  mapMask32_ = Spread(sequencer_[vgareg::kMapMask] & 0x0F);
  chain4_ = (sequencer_[vgareg::kMemoryMode] & 0x08) != 0;
  setReset32_ = Spread(graphics_[vgareg::kSetReset] & 0x0F);
  enableSetReset32_ = Spread(graphics_[vgareg::kEnableSetReset] & 0x0F);
  bitMask32_ = Replicate(graphics_[vgareg::kBitMask]);
  rotate_ = graphics_[vgareg::kDataRotate] & 7;
  function_ = (graphics_[vgareg::kDataRotate] >> 3) & 3;
  writeMode_ = graphics_[vgareg::kMode] & 3;
  readMode_ = (graphics_[vgareg::kMode] >> 3) & 1;
  readPlane_ = graphics_[vgareg::kReadMapSelect] & 3;
  colorCompare32_ = Spread(graphics_[vgareg::kColorCompare] & 0x0F);
  colorDontCare32_ = Spread(graphics_[vgareg::kColorDontCare] & 0x0F);
}

uint8_t Vga::Read(uint16_t offset) {
  clock_.Charge(cost::kVideoRead);
  // Chain-4 takes the plane from the low address bits and the word from the rest.
  int plane = chain4_ ? (offset & 3) : readPlane_;
  latches_ = planes_[chain4_ ? (offset >> 2) : offset];
  if (readMode_ == 0) return uint8_t(latches_ >> (8 * plane));
  // Read mode 1: a bit is set where every plane that Color Don't Care selects matches
  // the Color Compare register.
  uint32_t diff = (latches_ ^ colorCompare32_) & colorDontCare32_;
  uint8_t any = uint8_t(diff | (diff >> 8) | (diff >> 16) | (diff >> 24));
  return uint8_t(~any);
}

// The write path of the Graphics Controller: what the four planes would receive,
// before the Map Mask decides which of them actually take it.
uint32_t Vga::Combine(uint8_t value) const {
  uint32_t data;
  uint32_t mask = bitMask32_;
  switch (writeMode_) {
    case 0:
      data = Replicate(RotateRight(value, rotate_));
      data = (data & ~enableSetReset32_) | (setReset32_ & enableSetReset32_);
      break;
    case 1:  // latches straight through: no function, no Bit Mask
      return latches_;
    case 2:
      data = Spread(value & 0x0F);
      break;
    default:  // 3: the rotated value ANDed with the Bit Mask selects; Set/Reset colours
      data = setReset32_;
      mask &= Replicate(RotateRight(value, rotate_));
      break;
  }
  switch (function_) {
    case 1:
      data &= latches_;
      break;
    case 2:
      data |= latches_;
      break;
    case 3:
      data ^= latches_;
      break;
    default:
      break;
  }
  return (data & mask) | (latches_ & ~mask);
}

void Vga::Write(uint16_t offset, uint8_t value) {
  clock_.Charge(cost::kVideoWrite);
  ++changes_;
  uint32_t data = Combine(value);
  uint32_t planes = mapMask32_;
  uint32_t index = offset;
  if (chain4_) {
    planes &= 0xFFu << (8 * (offset & 3));
    index = offset >> 2;
  }
  uint32_t& cell = planes_[index];
  cell = (cell & ~planes) | (data & planes);
}

uint8_t Vga::ReadText(uint16_t offset) {
  clock_.Charge(cost::kTextWrite);
  return text_[offset % kTextBytes];
}

void Vga::WriteText(uint16_t offset, uint8_t value) {
  clock_.Charge(cost::kTextWrite);
  text_[offset % kTextBytes] = value;
  ++changes_;
}

void Vga::WriteSequencer(uint8_t index, uint8_t value) {
  clock_.Charge(cost::kPortWrite);
  sequencer_[index & 7] = value;
  Recompute();
}

void Vga::WriteGraphics(uint8_t index, uint8_t value) {
  clock_.Charge(cost::kPortWrite);
  graphics_[index & 15] = value;
  Recompute();
}

void Vga::SetAttributePalette(uint8_t i, uint8_t value) {
  SetAttributeRegister(i & 15, value);
}

void Vga::SetAttributeRegister(uint8_t i, uint8_t value) {
  // Only the bits that exist in each register are kept.
  static constexpr std::array<uint8_t, kAttributeRegisters - 16> kWidths = {0xEF, 0xFF, 0x3F, 0x0F,
                                                                            0x0F};
  if (i >= kAttributeRegisters) return;
  attribute_[i] = value & (i < 16 ? 0x3F : kWidths[i - 16]);
  ++changes_;
}

void Vga::SetDac(uint8_t i, DacColor c) {
  dac_[i] = DacColor{uint8_t(c.red & 63), uint8_t(c.green & 63), uint8_t(c.blue & 63)};
  ++changes_;
}

void Vga::SetPlaneByte(int plane, uint32_t offset, uint8_t value) {
  uint32_t lane = 0xFFu << (8 * plane);
  uint32_t& cell = planes_[offset & 0xFFFF];
  cell = (cell & ~lane) | (uint32_t(value) << (8 * plane));
  ++changes_;
}

uint8_t Vga::PixelAt(int x, int y) const {
  uint32_t cell = planes_[(uint32_t(y) * 80 + uint32_t(x) / 8) & 0xFFFF];
  int bit = 7 - (x & 7);
  uint8_t c = 0;
  for (int p = 0; p < 4; ++p) c |= uint8_t(((cell >> (8 * p + bit)) & 1) << p);
  return c;
}

void Vga::Out(uint16_t port, uint8_t value) {
  clock_.Charge(cost::kPortWrite);
  switch (port) {
    case vgareg::kSequencerIndex:
      sequencerIndex_ = value;
      break;
    case vgareg::kSequencerData:
      sequencer_[sequencerIndex_ & 7] = value;
      Recompute();
      break;
    case vgareg::kGraphicsIndex:
      graphicsIndex_ = value;
      break;
    case vgareg::kGraphicsData:
      graphics_[graphicsIndex_ & 15] = value;
      Recompute();
      break;
    case vgareg::kDacWriteIndex:
      dacWriteIndex_ = value;
      dacWritePhase_ = 0;
      break;
    case vgareg::kDacReadIndex:
      dacReadIndex_ = value;
      dacReadPhase_ = 0;
      break;
    case vgareg::kDacData:
      dacPending_[dacWritePhase_++] = value & 63;
      if (dacWritePhase_ == 3) {
        SetDac(dacWriteIndex_++, DacColor{dacPending_[0], dacPending_[1], dacPending_[2]});
        dacWritePhase_ = 0;
      }
      break;
    case vgareg::kAttributePort:
      // One port for index and data; a read of 3DAh puts the flip-flop back to index.
      if (!attributeFlipFlop_) {
        attributeIndex_ = value & 0x3F;
      } else {
        SetAttributeRegister(attributeIndex_ & 0x1F, value);
      }
      attributeFlipFlop_ = !attributeFlipFlop_;
      break;
    default:
      break;
  }
}

uint8_t Vga::In(uint16_t port) {
  clock_.Charge(cost::kPortRead);
  switch (port) {
    case vgareg::kSequencerIndex:
      return sequencerIndex_;
    case vgareg::kSequencerData:
      return sequencer_[sequencerIndex_ & 7];
    case vgareg::kGraphicsIndex:
      return graphicsIndex_;
    case vgareg::kGraphicsData:
      return graphics_[graphicsIndex_ & 15];
    case vgareg::kAttributePort:
      return attributeIndex_;
    case vgareg::kAttributeData:
      return AttributeRegister(attributeIndex_ & 0x1F);
    case vgareg::kDacWriteIndex:
      return dacWriteIndex_;
    case vgareg::kDacData: {
      const DacColor& c = dac_[dacReadIndex_];
      uint8_t v = dacReadPhase_ == 0 ? c.red : dacReadPhase_ == 1 ? c.green : c.blue;
      if (++dacReadPhase_ == 3) {
        dacReadPhase_ = 0;
        ++dacReadIndex_;
      }
      return v;
    }
    case vgareg::kInputStatus1:
      // Retrace and display-enable bits alternate so a program waiting for either
      // sees it come.
      attributeFlipFlop_ = false;
      retraceToggle_ ^= 0x09;
      return retraceToggle_;
    default:
      return 0xFF;
  }
}

}  // namespace pc
