#pragma once
// Video BIOS (INT 10h) as the programs use it: mode set, cursor, write character with
// attribute, teletype, palette registers and DAC, the display-combination and EGA
// queries, and the VESA mode set. Each method is one BIOS function; its number is
// given beside it. The adapter kind (VGA, EGA, none) is a machine setting.
#include <array>
#include <cstdint>

#include "pc/core/clock.h"
#include "pc/core/memory.h"
#include "pc/vga/vga.h"

namespace pc {

class Host;

enum class AdapterKind : uint8_t { Vga, Ega, None };

struct CursorPosition {
  uint8_t row = 0;
  uint8_t column = 0;
  bool operator==(const CursorPosition&) const = default;
};

// The modes the programs set: text 80 x 25 (03h), 640 x 480 in 16 colours (12h),
// 320 x 200 in 256 colours (13h), and the VESA mode 640 x 400 in 256 colours (100h).
constexpr uint8_t kMode03h = 0x03, kMode12h = 0x12, kMode13h = 0x13;
constexpr uint16_t kVesaMode100h = 0x100;

// The 16 colours that the 16-colour modes start with and mode 13h's first 16 DAC
// registers hold (6-bit values): black, blue, green, cyan, red, magenta, brown, light
// grey, then their light forms.
inline constexpr std::array<DacColor, 16> kDefaultColors = {{{0, 0, 0},
                                                             {0, 0, 42},
                                                             {0, 42, 0},
                                                             {0, 42, 42},
                                                             {42, 0, 0},
                                                             {42, 0, 42},
                                                             {42, 21, 0},
                                                             {42, 42, 42},
                                                             {21, 21, 21},
                                                             {21, 21, 63},
                                                             {21, 63, 21},
                                                             {21, 63, 63},
                                                             {63, 21, 21},
                                                             {63, 21, 63},
                                                             {63, 63, 21},
                                                             {63, 63, 63}}};

class VideoBios {
 public:
  // The BIOS of `adapter`; the bell goes out through `link`.
  VideoBios(Clock& clock, ConventionalMemory& memory, Vga& vga, Host& host, AdapterKind adapter);

  // 00h: set mode 03h, 12h or 13h. Clears video memory (unless bit 7 of the mode is
  // set, as on the real BIOS), loads the default attribute registers and DAC colours,
  // resets the adapter's registers, puts the cursors home. Other modes are ignored.
  void SetMode(uint8_t mode);
  // 0Fh: current mode number (kVesaModeNumber while the VESA 640 x 400 mode is set).
  uint8_t CurrentMode() const { return mode_; }
  static constexpr uint8_t kVesaModeNumber = 0xFF;
  // 02h / 03h: cursor of a display page (the programs use page 0).
  void SetCursor(uint8_t page, uint8_t row, uint8_t column);
  CursorPosition GetCursor(uint8_t page) const;
  // 09h: write character and attribute at the cursor, count times, cursor not moved.
  // Graphics modes: glyph pixels take the attribute's colour and the rest of the cell
  // colour 0; with bit 7 set the glyph is XORed on and the rest of the cell is left alone.
  void WriteCharAttr(uint8_t ch, uint8_t attribute, uint16_t count, uint8_t page = 0);
  // 0Eh: teletype output: BEL sounds, CR, LF, BS move the cursor, others are written
  // and advance it; text mode scrolls at the bottom. In graphics modes the character
  // is drawn in colour `color`.
  void Teletype(uint8_t ch, uint8_t color = 15);
  // 1000h / 1007h: Attribute Controller palette register.
  void SetPaletteRegister(uint8_t reg, uint8_t value);
  uint8_t ReadPaletteRegister(uint8_t reg);
  // 1010h / 1015h: DAC register, 6-bit red, green, blue.
  void SetDacRegister(uint8_t reg, uint8_t red, uint8_t green, uint8_t blue);
  DacColor ReadDacRegister(uint8_t reg);
  // 1A00h: read display combination. Returns AL: 1Ah when the BIOS supports the call
  // (VGA), anything else otherwise.
  uint8_t ReadDisplayCombination();
  // 12h with BL = 10h: EGA information. Returns BL after the call: unchanged (10h)
  // without an EGA-class BIOS, the memory size code (0..3) with one.
  uint8_t EgaInformation(uint8_t bl);
  // 4F02h: VESA set mode. Returns AX: AL = 4Fh when supported, AH = 0 on success.
  // Mode 100h (640 x 400, 256 colours) and the standard modes above; bit 15 keeps
  // memory. Without a VGA the BIOS has no VESA support and AX comes back as 4F02h.
  uint16_t VesaSetMode(uint16_t mode);

  // The 8 x 16 code page 437 font (16 bytes per glyph, top row first).
  static const uint8_t* Glyph(uint8_t ch);
  // The 8 x 8 font of mode 13h (8 bytes per glyph).
  static const uint8_t* Glyph8x8(uint8_t ch);

  struct ModeInfo;

 private:
  void ApplyMode(const ModeInfo& info, bool clear);
  void LoadDefaultColors(const ModeInfo& info);
  void DrawCell(uint8_t ch, uint8_t color, uint8_t row, uint8_t column);
  void PutTextChar(uint8_t ch, uint8_t row, uint8_t column);
  void LineFeed(CursorPosition& cursor);
  void ScrollUp();
  void StoreDataArea();

  Clock& clock_;
  ConventionalMemory& memory_;
  Vga& vga_;
  Host& host_;
  AdapterKind adapter_;
  uint8_t mode_ = kMode03h;
  const ModeInfo* info_ = nullptr;
  std::array<CursorPosition, 8> cursor_{};
};

}  // namespace pc
