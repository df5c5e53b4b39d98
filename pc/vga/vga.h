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
#include <cstdint>

#include "pc/core/clock.h"

namespace pc {

// How the CRT side reads video memory; set by the BIOS mode set.
enum class DisplayKind : uint8_t {
  Text80x25,      // mode 03h: characters and attributes at B800h
  Planar640x480,  // mode 12h: 16 colours, four planes
  Chained320x200, // mode 13h: 256 colours, chain-4
  Chained640x400  // VESA mode 100h: 256 colours, chain-4, first 64 KiB window only
};

namespace vgareg {
// Graphics Controller indexes (port 3CEh/3CFh).
constexpr uint8_t kSetReset = 0, kEnableSetReset = 1, kColorCompare = 2, kDataRotate = 3,
                  kReadMapSelect = 4, kMode = 5, kMisc = 6, kColorDontCare = 7, kBitMask = 8;
// Sequencer indexes (port 3C4h/3C5h).
constexpr uint8_t kMapMask = 2, kMemoryMode = 4;
// Ports.
constexpr uint16_t kAttributePort = 0x3C0, kSequencerIndex = 0x3C4, kSequencerData = 0x3C5,
                   kDacReadIndex = 0x3C7, kDacWriteIndex = 0x3C8, kDacData = 0x3C9,
                   kGraphicsIndex = 0x3CE, kGraphicsData = 0x3CF, kInputStatus1 = 0x3DA;
}  // namespace vgareg

struct DacColor {
  uint8_t red = 0, green = 0, blue = 0;  // 6-bit intensities, 0..63
  bool operator==(const DacColor&) const = default;
};

class Vga {
 public:
  static constexpr uint32_t kPlaneBytes = 65536;
  static constexpr uint32_t kTextBytes = 32768;

  explicit Vga(Clock& clock);

  // --- processor access to the graphics window at A000h ---------------------------
  uint8_t Read(uint16_t offset);
  void Write(uint16_t offset, uint8_t value);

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
  uint8_t AttributePalette(uint8_t i) const { return attributePalette_[i & 15]; }
  void SetAttributePalette(uint8_t i, uint8_t value);
  DacColor Dac(uint8_t i) const { return dac_[i]; }
  void SetDac(uint8_t i, DacColor c);

  // --- mode-level state, set by the video BIOS -------------------------------------
  DisplayKind Display() const { return display_; }
  void SetDisplay(DisplayKind kind) { display_ = kind; ++changes_; }
  // Register state that mode 12h starts with (and every graphics routine leaves).
  void ResetRegisters(bool chain4);
  void ClearMemory();
  // True when the Graphics Controller and Sequencer are in their mode 12h state.
  bool RegistersInDefaultState() const;

  // --- inspection without charging time (render, tests) ----------------------------
  uint8_t PlaneByte(int plane, uint32_t offset) const {
    return uint8_t(planes_[offset & 0xFFFF] >> (8 * plane));
  }
  void SetPlaneByte(int plane, uint32_t offset, uint8_t value);
  uint32_t Latches() const { return latches_; }
  uint8_t TextByte(uint32_t offset) const { return text_[offset % kTextBytes]; }
  // Colour index of a mode 12h pixel, straight from the planes.
  uint8_t PixelAt(int x, int y) const;
  // Counts every change that can alter what is shown; hosts compare it between frames.
  uint64_t ChangeCount() const { return changes_; }

 private:
  void Recompute();

  Clock& clock_;
  std::array<uint32_t, kPlaneBytes> planes_{};  // byte lane p = plane p
  std::array<uint8_t, kTextBytes> text_{};
  uint32_t latches_ = 0;

  std::array<uint8_t, 16> graphics_{};
  std::array<uint8_t, 8> sequencer_{};
  uint8_t graphicsIndex_ = 0, sequencerIndex_ = 0;

  std::array<uint8_t, 16> attributePalette_{};
  uint8_t attributeIndex_ = 0;
  bool attributeFlipFlop_ = false;

  std::array<DacColor, 256> dac_{};
  uint8_t dacWriteIndex_ = 0, dacReadIndex_ = 0, dacWritePhase_ = 0, dacReadPhase_ = 0;
  uint8_t dacPending_[3] = {0, 0, 0};

  DisplayKind display_ = DisplayKind::Text80x25;
  uint64_t changes_ = 0;

  // Precomputed from the registers.
  uint32_t mapMask32_ = 0xFFFFFFFF;     // planes a write reaches
  uint32_t setReset32_ = 0;             // Set/Reset colour, each bit spread to its lane
  uint32_t enableSetReset32_ = 0;       // lanes that take Set/Reset instead of data
  uint32_t bitMask32_ = 0xFFFFFFFF;     // Bit Mask in every lane
  uint8_t rotate_ = 0, function_ = 0, writeMode_ = 0, readMode_ = 0, readPlane_ = 0;
  uint32_t colorCompare32_ = 0, colorDontCare32_ = 0;
  bool chain4_ = false;
};

}  // namespace pc
