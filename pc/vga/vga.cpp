#include "pc/vga/vga.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The block paths below work on a run of cells that does not wrap at 64 KiB; sixteen
// bytes at a time where the processor has SSE2, the same result either way.

#if defined(__SSE2__)
// Four cells: the lanes of `take` from `spread`, the others kept.
inline void MergeCells(uint32_t* cells, __m128i spread, __m128i keep, __m128i take) {
  __m128i* at = reinterpret_cast<__m128i*>(cells);
  const __m128i old = _mm_loadu_si128(at);
  _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(old, keep), _mm_and_si128(spread, take)));
}
#endif

// Each source byte replicated into the lanes that `lanes` selects; other lanes kept.
void StoreReplicated(uint32_t* cells, const uint8_t* src, uint32_t n, uint32_t lanes) {
  uint32_t i = 0;
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi32(int(~lanes));
  const __m128i take = _mm_set1_epi32(int(lanes));
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i low = _mm_unpacklo_epi8(bytes, bytes);
    const __m128i high = _mm_unpackhi_epi8(bytes, bytes);
    MergeCells(cells + i, _mm_unpacklo_epi16(low, low), keep, take);
    MergeCells(cells + i + 4, _mm_unpackhi_epi16(low, low), keep, take);
    MergeCells(cells + i + 8, _mm_unpacklo_epi16(high, high), keep, take);
    MergeCells(cells + i + 12, _mm_unpackhi_epi16(high, high), keep, take);
  }
  for (; i + 4 <= n; i += 4) {
    uint32_t four;
    std::memcpy(&four, src + i, 4);
    const __m128i bytes = _mm_cvtsi32_si128(int(four));
    const __m128i low = _mm_unpacklo_epi8(bytes, bytes);
    MergeCells(cells + i, _mm_unpacklo_epi16(low, low), keep, take);
  }
#endif
  for (; i < n; ++i) cells[i] = (cells[i] & ~lanes) | (Replicate(src[i]) & lanes);
}

#if defined(__SSE2__)
// Four cells shifted so the wanted lane is the low byte, the rest cleared.
inline __m128i LowLane(const uint32_t* cells, __m128i count) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
  return _mm_and_si128(_mm_srl_epi32(c, count), _mm_set1_epi32(0xFF));
}
#endif

// One byte lane (shift 0, 8, 16 or 24) of each cell.
void ExtractLane(const uint32_t* cells, uint8_t* dst, uint32_t n, uint8_t shift) {
  uint32_t i = 0;
#if defined(__SSE2__)
  const __m128i count = _mm_cvtsi32_si128(shift);
  // Every value is 0..255, so neither pack saturates.
  for (; i + 16 <= n; i += 16) {
    const __m128i first = _mm_packs_epi32(LowLane(cells + i, count), LowLane(cells + i + 4, count));
    const __m128i second =
        _mm_packs_epi32(LowLane(cells + i + 8, count), LowLane(cells + i + 12, count));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(first, second));
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i words = _mm_packs_epi32(LowLane(cells + i, count), _mm_setzero_si128());
    const uint32_t four = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    std::memcpy(dst + i, &four, 4);
  }
#endif
  for (; i < n; ++i) dst[i] = uint8_t(cells[i] >> shift);
}

}  // namespace

Vga::ZeroPages::ZeroPages(size_t bytes) : bytes_(bytes) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#if defined(MAP_POPULATE)
  flags |= MAP_POPULATE;
#endif
  data_ = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (data_ == MAP_FAILED) throw std::bad_alloc();
}

Vga::ZeroPages::~ZeroPages() {
  munmap(data_, bytes_);
}

Vga::Vga(Clock& clock)
    : clock_(clock),
      memory_(kPlaneBytes * sizeof(uint32_t) + kTextBytes),
      planes_(static_cast<uint32_t*>(memory_.data())),
      text_(static_cast<uint8_t*>(memory_.data()) + kPlaneBytes * sizeof(uint32_t)) {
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
  std::memset(planes_, 0, kPlaneBytes * sizeof(uint32_t));
  std::memset(text_, 0, kTextBytes);
  ++changes_;
  allRowsChanged_ = true;
}

void Vga::FillText(uint8_t ch, uint8_t attribute) {
  for (uint32_t i = 0; i < kTextBytes; i += 2) {
    text_[i] = ch;
    text_[i + 1] = attribute;
  }
  ++changes_;
  allRowsChanged_ = true;
}

void Vga::SetTextByte(uint32_t offset, uint8_t value) {
  text_[offset % kTextBytes] = value;
  ++changes_;
  allRowsChanged_ = true;
}

void Vga::SetChainedByte(uint32_t address, uint8_t value) {
  uint32_t lane = 8 * (address & 3);
  uint32_t& cell = planes_[(address >> 2) & 0xFFFF];
  cell = (cell & ~(0xFFu << lane)) | (uint32_t(value) << lane);
  ++changes_;
  allRowsChanged_ = true;
}

bool Vga::RegistersInDefaultState() const {
  return graphics_[vgareg::kSetReset] == 0 && graphics_[vgareg::kEnableSetReset] == 0 &&
         graphics_[vgareg::kDataRotate] == 0 && graphics_[vgareg::kReadMapSelect] == 0 &&
         (graphics_[vgareg::kMode] & 0x0B) == 0 && graphics_[vgareg::kBitMask] == 0xFF &&
         (sequencer_[vgareg::kMapMask] & 0x0F) == 0x0F;
}

void Vga::Recompute() {
  for (uint8_t i = vgareg::kSetReset; i <= vgareg::kBitMask; ++i) RecomputeGraphics(i);
  RecomputeSequencer(vgareg::kMapMask);
  RecomputeSequencer(vgareg::kMemoryMode);
}

// A register write updates only the masks that depend on that register.
void Vga::RecomputeGraphics(uint8_t index) {
  const uint8_t v = graphics_[index];
  switch (index) {
    case vgareg::kSetReset:
      setReset32_ = Spread(v & 0x0F);
      setResetEnabled32_ = setReset32_ & enableSetReset32_;
      return;
    case vgareg::kEnableSetReset:
      enableSetReset32_ = Spread(v & 0x0F);
      setResetEnabled32_ = setReset32_ & enableSetReset32_;
      break;
    case vgareg::kColorCompare:
      colorCompare32_ = Spread(v & 0x0F);
      return;
    case vgareg::kDataRotate:
      rotate_ = v & 7;
      function_ = (v >> 3) & 3;
      break;
    case vgareg::kReadMapSelect:
      readPlane_ = v & 3;
      break;
    case vgareg::kMode:
      writeMode_ = v & 3;
      readMode_ = (v >> 3) & 1;
      break;
    case vgareg::kColorDontCare:
      colorDontCare32_ = Spread(v & 0x0F);
      return;
    case vgareg::kBitMask:
      bitMask32_ = Replicate(v);
      break;
    default:
      return;
  }
  RecomputeShortcuts();
}

void Vga::RecomputeSequencer(uint8_t index) {
  switch (index) {
    case vgareg::kMapMask:
      mapMask32_ = Spread(sequencer_[index] & 0x0F);
      break;
    case vgareg::kMemoryMode:
      chain4_ = (sequencer_[index] & 0x08) != 0;
      break;
    default:
      return;
  }
  RecomputeShortcuts();
}

void Vga::RecomputeShortcuts() {
  directRead_ = !chain4_ && readMode_ == 0;
  readShift_ = uint8_t(8 * readPlane_);
  planarMode0_ = !chain4_ && writeMode_ == 0;
  // Set/Reset matters only in the planes that are written.
  plainReplace_ = planarMode0_ && rotate_ == 0 && function_ == 0 && bitMask32_ == 0xFFFFFFFF &&
                  (enableSetReset32_ & mapMask32_) == 0;
}

uint8_t Vga::ReadOther(uint16_t offset) {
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
      return CombineMode0(value);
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
  return (ApplyFunction(data) & mask) | (latches_ & ~mask);
}

void Vga::WriteOther(uint16_t offset, uint8_t value) {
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

void Vga::ReadBytes(uint16_t offset, uint8_t* dst, uint16_t n) {
  if (n == 0) return;
  clock_.Charge(cost::kVideoRead * n);
  if (!directRead_) {
    for (uint16_t i = 0; i < n; ++i) dst[i] = ReadOther(uint16_t(offset + i));
    return;
  }
  // Up to the end of the window, then on from offset 0.
  const uint32_t first = n < kPlaneBytes - offset ? n : kPlaneBytes - offset;
  ExtractLane(&planes_[offset], dst, first, readShift_);
  ExtractLane(&planes_[0], dst + first, n - first, readShift_);
  latches_ = planes_[uint16_t(offset + n - 1)];
}

void Vga::WriteBytes(uint16_t offset, const uint8_t* src, uint16_t n) {
  if (n == 0) return;
  clock_.Charge(cost::kVideoWrite * n);
  changes_ += n;
  MarkRows(offset, n);
  if (plainReplace_) {
    const uint32_t first = n < kPlaneBytes - offset ? n : kPlaneBytes - offset;
    StoreReplicated(&planes_[offset], src, first, mapMask32_);
    StoreReplicated(&planes_[0], src + first, n - first, mapMask32_);
  } else if (planarMode0_) {
    // The latches do not change during a run of writes.
    for (uint16_t i = 0; i < n; ++i) {
      uint32_t& cell = planes_[uint16_t(offset + i)];
      cell = (cell & ~mapMask32_) | (CombineMode0(src[i]) & mapMask32_);
    }
  } else {
    for (uint16_t i = 0; i < n; ++i) WriteOther(uint16_t(offset + i), src[i]);
  }
}

// The rows of n bytes from offset on, wrapping at 64 KiB as the writes do.
void Vga::MarkRows(uint16_t offset, uint16_t n) {
  const uint32_t end = uint32_t(offset) + n - 1;
  const uint32_t first = offset / kRowBytes;
  const uint32_t last = std::min<uint32_t>(end, kPlaneBytes - 1) / kRowBytes;
  std::memset(&changedRows_[first], 1, last - first + 1);
  if (end >= kPlaneBytes) std::memset(&changedRows_[0], 1, (end - kPlaneBytes) / kRowBytes + 1);
}

void Vga::ClearChangedRows() {
  changedRows_.fill(0);
  allRowsChanged_ = false;
}

uint8_t Vga::ReadText(uint16_t offset) {
  clock_.Charge(cost::kTextWrite);
  return text_[offset % kTextBytes];
}

void Vga::WriteText(uint16_t offset, uint8_t value) {
  clock_.Charge(cost::kTextWrite);
  text_[offset % kTextBytes] = value;
  ++changes_;
  allRowsChanged_ = true;
}

void Vga::WriteSequencer(uint8_t index, uint8_t value) {
  clock_.Charge(cost::kPortWrite);
  sequencer_[index & 7] = value;
  RecomputeSequencer(index & 7);
}

void Vga::WriteGraphics(uint8_t index, uint8_t value) {
  clock_.Charge(cost::kPortWrite);
  graphics_[index & 15] = value;
  RecomputeGraphics(index & 15);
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
  allRowsChanged_ = true;
}

void Vga::SetDac(uint8_t i, DacColor c) {
  dac_[i] = DacColor{uint8_t(c.red & 63), uint8_t(c.green & 63), uint8_t(c.blue & 63)};
  ++changes_;
  allRowsChanged_ = true;
}

void Vga::SetPlaneByte(int plane, uint32_t offset, uint8_t value) {
  uint32_t lane = 0xFFu << (8 * plane);
  uint32_t& cell = planes_[offset & 0xFFFF];
  cell = (cell & ~lane) | (uint32_t(value) << (8 * plane));
  ++changes_;
  changedRows_[(offset & 0xFFFF) / kRowBytes] = 1;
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
      RecomputeSequencer(sequencerIndex_ & 7);
      break;
    case vgareg::kGraphicsIndex:
      graphicsIndex_ = value;
      break;
    case vgareg::kGraphicsData:
      graphics_[graphicsIndex_ & 15] = value;
      RecomputeGraphics(graphicsIndex_ & 15);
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
