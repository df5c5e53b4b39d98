#pragma once
// The VGA adapter: four 64 KiB bit planes behind the A000h window, the four latches,
// the Graphics Controller, the Sequencer Map Mask and memory mode, the Attribute
// Controller's palette registers and the 256-entry DAC, plus the text memory of mode 03h.
//
// Every register write is turned at once into ready 32-bit masks (one byte lane per
// plane), so a processor byte access costs a handful of operations and stays exact:
// reads load all four latches, writes combine data, Set/Reset and latches through the
// rotate, the function and the Bit Mask into every plane the Map Mask enables.
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/core/clock.h"
#include "pc/core/costs.h"

namespace pc {

// How the CRT side reads video memory; set by the BIOS mode set.
enum class DisplayKind : uint8_t {
  Text80x25,       // mode 03h: characters and attributes at B800h
  Planar640x480,   // mode 12h: 16 colours, four planes
  Chained320x200,  // mode 13h: 256 colours, chain-4
  Chained640x400   // VESA mode 100h: 256 colours, chain-4, first 64 KiB window only
};

namespace vgareg {
// Graphics Controller indexes (port 3CEh/3CFh).
constexpr uint8_t kSetReset = 0, kEnableSetReset = 1, kColorCompare = 2, kDataRotate = 3,
                  kReadMapSelect = 4, kMode = 5, kMisc = 6, kColorDontCare = 7, kBitMask = 8;
// Sequencer indexes (port 3C4h/3C5h).
constexpr uint8_t kMapMask = 2, kMemoryMode = 4;
// Attribute Controller indexes above the 16 palette registers (port 3C0h/3C1h).
constexpr uint8_t kAttrModeControl = 0x10, kAttrOverscan = 0x11, kAttrColorPlaneEnable = 0x12,
                  kAttrPanning = 0x13, kAttrColorSelect = 0x14;
// Ports.
constexpr uint16_t kAttributePort = 0x3C0, kAttributeData = 0x3C1, kSequencerIndex = 0x3C4,
                   kSequencerData = 0x3C5, kDacReadIndex = 0x3C7, kDacWriteIndex = 0x3C8,
                   kDacData = 0x3C9, kGraphicsIndex = 0x3CE, kGraphicsData = 0x3CF,
                   kInputStatus1 = 0x3DA;
}  // namespace vgareg

struct DacColor {
  uint8_t red = 0, green = 0, blue = 0;  // 6-bit intensities, 0..63
  bool operator==(const DacColor&) const = default;
};

class Vga {
 public:
  static constexpr uint32_t kPlaneBytes = 65536;
  static constexpr uint32_t kTextBytes = 32768;
  // Rows of 80 bytes: the scan lines of the planar display, and what lies beyond them.
  static constexpr uint32_t kRowBytes = 80;
  static constexpr int kTrackedRows = int((kPlaneBytes + kRowBytes - 1) / kRowBytes);
  static constexpr uint8_t kAttributeRegisters = 0x15;

  explicit Vga(Clock& clock);

  // --- processor access to the graphics window at A000h ---------------------------
  // The planar read mode 0 and write mode 0 paths are inline: the primitives make one
  // read and one write per byte.
  uint8_t Read(uint16_t offset) {
    clock_.Charge(cost::kVideoRead);
    if (!directRead_) return ReadOther(offset);
    latches_ = planes_[offset];
    return uint8_t(latches_ >> readShift_);
  }
  void Write(uint16_t offset, uint8_t value) {
    clock_.Charge(cost::kVideoWrite);
    ++changes_;
    changedRows_[offset / kRowBytes] = 1;
    if (!planarMode0_) {
      WriteOther(offset, value);
      return;
    }
    uint32_t& cell = planes_[offset];
    cell = (cell & ~mapMask32_) | (CombineMode0(value) & mapMask32_);
  }
  // n consecutive bytes from offset on (wrapping at 64 KiB), exactly as n calls of
  // Read or Write: the same planes, the latches left from the last byte read, the same
  // time charged. Block transfers use these.
  void ReadBytes(uint16_t offset, uint8_t* dst, uint16_t n);
  void WriteBytes(uint16_t offset, const uint8_t* src, uint16_t n);

  // --- processor access to text memory at B800h (B000h on a monochrome card) ------
  uint8_t ReadText(uint16_t offset);
  void WriteText(uint16_t offset, uint8_t value);

  // --- I/O ports -------------------------------------------------------------------
  void Out(uint16_t port, uint8_t value);
  uint8_t In(uint16_t port);
  // Index/data pairs as one call (an OUT DX,AX to 3C4h or 3CEh does the same).
  void WriteSequencer(uint8_t index, uint8_t value);
  void WriteGraphics(uint8_t index, uint8_t value);
  uint8_t Graphics(uint8_t index) const { return graphics_[index & 15]; }
  uint8_t Sequencer(uint8_t index) const { return sequencer_[index & 7]; }

  // --- Attribute Controller palette and DAC (the BIOS uses these directly) --------
  uint8_t AttributePalette(uint8_t i) const { return attribute_[i & 15]; }
  void SetAttributePalette(uint8_t i, uint8_t value);
  // All Attribute Controller registers, 00h..14h (mode control, overscan, colour plane
  // enable, panning, colour select above the palette); other indexes read 0.
  uint8_t AttributeRegister(uint8_t i) const { return i < kAttributeRegisters ? attribute_[i] : 0; }
  void SetAttributeRegister(uint8_t i, uint8_t value);
  DacColor Dac(uint8_t i) const { return dac_[i]; }
  void SetDac(uint8_t i, DacColor c);

  // --- mode-level state, set by the video BIOS -------------------------------------
  DisplayKind Display() const { return display_; }
  void SetDisplay(DisplayKind kind) {
    display_ = kind;
    ++changes_;
    allRowsChanged_ = true;
  }
  // Register state that mode 12h starts with (and every graphics routine leaves).
  void ResetRegisters(bool chain4);
  void ClearMemory();
  // Fills text memory with one character and attribute (the mode 03h clear: 20h, 07h).
  void FillText(uint8_t ch, uint8_t attribute);
  // True when the Graphics Controller and Sequencer are in their mode 12h state.
  bool RegistersInDefaultState() const;

  // --- inspection without charging time (render, tests) ----------------------------
  uint8_t PlaneByte(int plane, uint32_t offset) const {
    return uint8_t(planes_[offset & 0xFFFF] >> (8 * plane));
  }
  void SetPlaneByte(int plane, uint32_t offset, uint8_t value);
  uint32_t Latches() const { return latches_; }
  uint8_t TextByte(uint32_t offset) const { return text_[offset % kTextBytes]; }
  void SetTextByte(uint32_t offset, uint8_t value);
  // The character generator's 8 x 16 font (16 bytes a glyph, top row first), which the
  // BIOS loads into the adapter; without one text cells show only their background.
  void LoadTextFont(const uint8_t* glyphs) { textFont_ = glyphs; }
  const uint8_t* TextFont() const { return textFont_; }
  // The planes as 32-bit words, byte lane p = plane p (for the frame composer).
  const uint32_t* PlaneWords() const { return planes_; }
  // Display memory as the CRT reads it in the chained 256-colour modes: linear address
  // a is byte a & 3 of word a >> 2, so processor offset o at A000h is linear address o.
  uint8_t ChainedByte(uint32_t address) const {
    return uint8_t(planes_[(address >> 2) & 0xFFFF] >> (8 * (address & 3)));
  }
  void SetChainedByte(uint32_t address, uint8_t value);
  // Colour index of a mode 12h pixel, straight from the planes.
  uint8_t PixelAt(int x, int y) const;
  // Counts every change that can alter what is shown; hosts compare it between frames.
  uint64_t ChangeCount() const { return changes_; }
  // The rows of 80 bytes that processor writes and SetPlaneByte touched since the last
  // ClearChangedRows, so a host composes only those scan lines of the planar display.
  // Changes that rows do not describe (mode, palette, DAC, text and chained memory) count
  // as every row changed.
  bool RowChanged(int row) const { return allRowsChanged_ || changedRows_[row] != 0; }
  bool AllRowsChanged() const { return allRowsChanged_; }
  void ClearChangedRows();

 private:
  // Precomputes the masks of every register, or only those one register write affects.
  void Recompute();
  void RecomputeGraphics(uint8_t index);
  void RecomputeSequencer(uint8_t index);
  void RecomputeShortcuts();

  // The paths the inline accessors leave to the general model; neither charges time.
  uint8_t ReadOther(uint16_t offset);
  void WriteOther(uint16_t offset, uint8_t value);
  uint32_t Combine(uint8_t value) const;
  void MarkRows(uint16_t offset, uint16_t n);
  // Write mode 0: the rotated value, or Set/Reset where enabled, through the function
  // and the Bit Mask.
  uint32_t CombineMode0(uint8_t value) const {
    const uint8_t rotated = uint8_t((value >> rotate_) | (value << ((8 - rotate_) & 7)));
    const uint32_t data =
        (uint32_t(rotated) * 0x01010101u & ~enableSetReset32_) | setResetEnabled32_;
    return (ApplyFunction(data) & bitMask32_) | (latches_ & ~bitMask32_);
  }
  uint32_t ApplyFunction(uint32_t data) const {
    switch (function_) {
      case 1:
        return data & latches_;
      case 2:
        return data | latches_;
      case 3:
        return data ^ latches_;
      default:
        return data;
    }
  }

  // Zero pages for the planes and text memory, mapped in one call: filling a member
  // array page by page costs a page fault per 4 KiB at every start of a machine.
  class ZeroPages {
   public:
    explicit ZeroPages(size_t bytes);
    ~ZeroPages();
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;
    void* data() const { return data_; }

   private:
    void* data_;
    size_t bytes_;
  };

  Clock& clock_;
  ZeroPages memory_;
  uint32_t* const planes_;  // kPlaneBytes cells, byte lane p = plane p
  uint8_t* const text_;     // kTextBytes
  uint32_t latches_ = 0;
  const uint8_t* textFont_ = nullptr;

  std::array<uint8_t, 16> graphics_{};
  std::array<uint8_t, 8> sequencer_{};
  uint8_t graphicsIndex_ = 0, sequencerIndex_ = 0;

  std::array<uint8_t, kAttributeRegisters> attribute_{};
  uint8_t attributeIndex_ = 0;
  bool attributeFlipFlop_ = false;
  uint8_t retraceToggle_ = 0;

  std::array<DacColor, 256> dac_{};
  uint8_t dacWriteIndex_ = 0, dacReadIndex_ = 0, dacWritePhase_ = 0, dacReadPhase_ = 0;
  uint8_t dacPending_[3] = {0, 0, 0};

  DisplayKind display_ = DisplayKind::Text80x25;
  uint64_t changes_ = 0;
  std::array<uint8_t, kTrackedRows> changedRows_{};
  bool allRowsChanged_ = true;

  // Precomputed from the registers.
  uint32_t mapMask32_ = 0xFFFFFFFF;  // planes a write reaches
  uint32_t setReset32_ = 0;          // Set/Reset colour, each bit spread to its lane
  uint32_t enableSetReset32_ = 0;    // lanes that take Set/Reset instead of data
  uint32_t setResetEnabled32_ = 0;   // Set/Reset in those lanes only
  uint32_t bitMask32_ = 0xFFFFFFFF;  // Bit Mask in every lane
  uint8_t rotate_ = 0, function_ = 0, writeMode_ = 0, readMode_ = 0, readPlane_ = 0;
  uint32_t colorCompare32_ = 0, colorDontCare32_ = 0;
  bool chain4_ = false;
  // Shortcuts derived from the above.
  bool directRead_ = true;    // planar read mode 0: the Read Map Select plane's byte
  uint8_t readShift_ = 0;     // 8 x Read Map Select
  bool planarMode0_ = true;   // planar write mode 0
  bool plainReplace_ = true;  // ... that stores the value itself in every enabled plane
};

}  // namespace pc
