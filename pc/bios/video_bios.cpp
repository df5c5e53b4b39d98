#include "pc/bios/video_bios.h"

#include <algorithm>

#include "pc/bios/bios_data_area.h"
#include "pc/bios/font_cp437.h"
#include "pc/core/ascii.h"
#include "pc/core/byte_order.h"
#include "pc/core/costs.h"
#include "pc/core/host.h"

namespace pc {

// What the BIOS knows about each mode it sets.
struct VideoBios::ModeInfo {
  uint16_t number;   // BIOS or VESA mode number
  uint8_t reported;  // what function 0Fh answers
  DisplayKind display;
  bool chained;  // 256 colours, chain-4
  uint8_t columns, rows, cellHeight;
  uint16_t pixelWidth;  // bytes per pixel row in the chained modes
  uint8_t modeControl;  // Attribute Controller mode control register
};

namespace {

using ModeInfo = VideoBios::ModeInfo;

constexpr ModeInfo kModes[] = {
    {kMode03h, kMode03h, DisplayKind::Text80x25, false, 80, 25, 16, 0, 0x0C},
    {kMode12h, kMode12h, DisplayKind::Planar640x480, false, 80, 30, 16, 0, 0x01},
    {kMode13h, kMode13h, DisplayKind::Chained320x200, true, 40, 25, 8, 320, 0x41},
    {kVesaMode100h, VideoBios::kVesaModeNumber, DisplayKind::Chained640x400, true, 80, 25, 16, 640,
     0x41},
};

const ModeInfo* FindMode(uint16_t number) {
  for (const ModeInfo& m : kModes)
    if (m.number == number) return &m;
  return nullptr;
}

// The 16-colour modes map colour i through these DAC registers (the EGA layout).
constexpr uint8_t kEgaAttributePalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                              0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// DAC register i of the 16-colour modes holds EGA colour i: bits 0-2 blue, green, red at
// two thirds, bits 3-5 blue, green, red at one third.
DacColor EgaColor(int i) {
  auto level = [i](int high, int low) {
    return uint8_t(((i >> high) & 1) * 42 + ((i >> low) & 1) * 21);
  };
  return DacColor{level(2, 5), level(1, 4), level(0, 3)};
}

// The 256-colour default: the 16 default colours, a grey ramp, then nine rings of 24
// hues (three intensities times three saturations), then eight blacks.
constexpr uint8_t kGreyRamp[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
constexpr uint8_t kHueLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

DacColor DefaultColor256(int i) {
  if (i < 16) return kDefaultColors[size_t(i)];
  if (i < 32) return DacColor{kGreyRamp[i - 16], kGreyRamp[i - 16], kGreyRamp[i - 16]};
  if (i >= 248) return DacColor{};
  const uint8_t* l = kHueLevels[(i - 32) / 24];
  int h = (i - 32) % 24, k = h % 4;
  // Round the colour wheel: blue, magenta, red, yellow, green, cyan, back to blue.
  switch (h / 4) {
    case 0:
      return DacColor{l[k], l[0], l[4]};
    case 1:
      return DacColor{l[4], l[0], l[4 - k]};
    case 2:
      return DacColor{l[4], l[k], l[0]};
    case 3:
      return DacColor{l[4 - k], l[4], l[0]};
    case 4:
      return DacColor{l[0], l[4], l[k]};
    default:
      return DacColor{l[0], l[4 - k], l[4]};
  }
}

constexpr uint32_t kTextPageBytes = 0x1000;

}  // namespace

VideoBios::VideoBios(Clock& clock, ConventionalMemory& memory, Vga& vga, Host& host,
                     AdapterKind adapter)
    : clock_(clock), memory_(memory), vga_(vga), host_(host), adapter_(adapter) {
  vga_.LoadTextFont(kFont8x16.data());
  // The machine is switched on in mode 03h; that costs the program nothing.
  ApplyMode(*FindMode(kMode03h), true);
}

const uint8_t* VideoBios::Glyph(uint8_t ch) {
  return kFont8x16.data() + ch * 16;
}
const uint8_t* VideoBios::Glyph8x8(uint8_t ch) {
  return kFont8x8.data() + ch * 8;
}

// --- 00h set mode: programs rely on a cleared screen, the default colours and
// registers in their mode 12h state --------------------------------------------------
void VideoBios::SetMode(uint8_t mode) {
  const ModeInfo* info = FindMode(mode & 0x7F);
  if (!info) {
    clock_.Charge(cost::kBiosCall);
    return;
  }
  clock_.Charge(cost::kModeSet);
  ApplyMode(*info, (mode & 0x80) == 0);
}

void VideoBios::ApplyMode(const ModeInfo& info, bool clear) {
  Vga& vga = vga_;
  info_ = &info;
  mode_ = info.reported;
  vga.ResetRegisters(info.chained);
  if (clear) {
    vga.ClearMemory();
    if (info.display == DisplayKind::Text80x25) vga.FillText(0x20, 0x07);
  }
  LoadDefaultColors(info);
  vga.SetDisplay(info.display);
  cursor_.fill(CursorPosition{});
  StoreDataArea();
}

void VideoBios::LoadDefaultColors(const ModeInfo& info) {
  Vga& vga = vga_;
  for (uint8_t i = 0; i < 16; ++i)
    vga.SetAttributeRegister(i, info.chained ? i : kEgaAttributePalette[i]);
  vga.SetAttributeRegister(vgareg::kAttrModeControl, info.modeControl);
  vga.SetAttributeRegister(vgareg::kAttrOverscan, 0);
  vga.SetAttributeRegister(vgareg::kAttrColorPlaneEnable, 0x0F);
  vga.SetAttributeRegister(vgareg::kAttrPanning, 0);
  vga.SetAttributeRegister(vgareg::kAttrColorSelect, 0);
  for (int i = 0; i < 256; ++i) {
    DacColor c = info.chained ? DefaultColor256(i) : i < 64 ? EgaColor(i) : DacColor{};
    vga.SetDac(uint8_t(i), c);
  }
}

// The BIOS data area mirrors mode and cursors for programs that read it directly.
void VideoBios::StoreDataArea() {
  ConventionalMemory& m = memory_;
  *m.At(bda::kSegment, bda::kMode) = mode_;
  WriteLe16(m.At(bda::kSegment, bda::kColumns), info_->columns);
  for (int p = 0; p < 8; ++p) {
    m.At(bda::kSegment, bda::kCursors + 2 * p)[0] = cursor_[p].column;
    m.At(bda::kSegment, bda::kCursors + 2 * p)[1] = cursor_[p].row;
  }
  *m.At(bda::kSegment, bda::kActivePage) = 0;
  *m.At(bda::kSegment, bda::kRows) = uint8_t(info_->rows - 1);
  *m.At(bda::kSegment, bda::kCharHeight) = info_->cellHeight;
}

// --- 02h / 03h cursor: the graphics text and the console windows place text by it -----
void VideoBios::SetCursor(uint8_t page, uint8_t row, uint8_t column) {
  clock_.Charge(cost::kBiosCall);
  cursor_[page & 7] = CursorPosition{row, column};
  StoreDataArea();
}

CursorPosition VideoBios::GetCursor(uint8_t page) const {
  clock_.Charge(cost::kBiosCall);
  return cursor_[page & 7];
}

// --- 09h write character and attribute: the paint program's texts are XORed on with
// attribute 87h, so that drawing a text twice removes it -------------------------------
void VideoBios::WriteCharAttr(uint8_t ch, uint8_t attribute, uint16_t count, uint8_t page) {
  clock_.Charge(cost::kBiosCall);
  const CursorPosition start = cursor_[page & 7];
  const uint32_t cells = uint32_t(info_->columns) * info_->rows;
  uint32_t cell = uint32_t(start.row) * info_->columns + start.column;
  for (uint16_t i = 0; i < count && cell < cells; ++i, ++cell) {
    uint8_t row = uint8_t(cell / info_->columns), column = uint8_t(cell % info_->columns);
    if (info_->display == DisplayKind::Text80x25) {
      uint32_t offset = (page & 7) * kTextPageBytes + cell * 2;
      vga_.SetTextByte(offset, ch);
      vga_.SetTextByte(offset + 1, attribute);
    } else {
      DrawCell(ch, attribute, row, column);
    }
  }
}

// One glyph in a graphics mode. 16 colours: the cell is the glyph in the colour on 0,
// or with bit 7 the glyph XORed onto what is there. 256 colours: the whole byte is the
// colour, as the BIOS does there.
void VideoBios::DrawCell(uint8_t ch, uint8_t color, uint8_t row, uint8_t column) {
  clock_.Charge(cost::kBiosWriteChar);
  Vga& vga = vga_;
  const int height = info_->cellHeight;
  const uint8_t* glyph = height == 8 ? Glyph8x8(ch) : Glyph(ch);
  if (info_->display == DisplayKind::Planar640x480) {
    const bool xorMode = (color & 0x80) != 0;
    for (int r = 0; r < height; ++r) {
      uint32_t offset = (uint32_t(row) * height + r) * 80 + column;
      for (int p = 0; p < 4; ++p) {
        bool on = (color >> p) & 1;
        uint8_t old = vga.PlaneByte(p, offset);
        uint8_t bits = xorMode ? uint8_t(on ? old ^ glyph[r] : old) : uint8_t(on ? glyph[r] : 0);
        vga.SetPlaneByte(p, offset, bits);
      }
    }
    return;
  }
  const uint32_t width = info_->pixelWidth;
  for (int r = 0; r < height; ++r) {
    uint32_t address = (uint32_t(row) * height + r) * width + uint32_t(column) * 8;
    for (int b = 0; b < 8; ++b)
      vga.SetChainedByte(address + b, (glyph[r] & (0x80 >> b)) ? color : 0);
  }
}

// --- 0Eh teletype: DOS console output ends here ---------------------------------------
void VideoBios::Teletype(uint8_t ch, uint8_t color) {
  clock_.Charge(cost::kBiosCall);
  CursorPosition& cursor = cursor_[0];
  switch (ch) {
    case ascii::kBell:
      host_.Bell();
      return;
    case ascii::kBackspace:
      if (cursor.column > 0) --cursor.column;
      break;
    case ascii::kEnter:
      cursor.column = 0;
      break;
    case ascii::kLineFeed:
      LineFeed(cursor);
      break;
    default:
      if (info_->display == DisplayKind::Text80x25)
        PutTextChar(ch, cursor.row, cursor.column);
      else if (cursor.row < info_->rows && cursor.column < info_->columns)
        DrawCell(ch, color, cursor.row, cursor.column);
      if (++cursor.column >= info_->columns) {
        cursor.column = 0;
        LineFeed(cursor);
      }
      break;
  }
  StoreDataArea();
}

// Teletype keeps the cell's attribute in text mode.
void VideoBios::PutTextChar(uint8_t ch, uint8_t row, uint8_t column) {
  if (row >= info_->rows || column >= info_->columns) return;
  vga_.SetTextByte((uint32_t(row) * info_->columns + column) * 2, ch);
}

void VideoBios::LineFeed(CursorPosition& cursor) {
  if (cursor.row + 1 < info_->rows) {
    ++cursor.row;
  } else {
    cursor.row = uint8_t(info_->rows - 1);
    ScrollUp();
  }
}

// Scrolls the whole screen up one text row; the new bottom row is blank (in text mode
// in the attribute of the cell under the cursor, in graphics modes colour 0).
void VideoBios::ScrollUp() {
  Vga& vga = vga_;
  const uint32_t columns = info_->columns, rows = info_->rows;
  if (info_->display == DisplayKind::Text80x25) {
    const CursorPosition& c = cursor_[0];
    uint8_t attribute = vga.TextByte((c.row * columns + c.column) * 2 + 1);
    for (uint32_t i = 0; i < (rows - 1) * columns * 2; ++i)
      vga.SetTextByte(i, vga.TextByte(i + columns * 2));
    for (uint32_t i = (rows - 1) * columns; i < rows * columns; ++i) {
      vga.SetTextByte(i * 2, 0x20);
      vga.SetTextByte(i * 2 + 1, attribute);
    }
    return;
  }
  const uint32_t height = info_->cellHeight;
  if (info_->display == DisplayKind::Planar640x480) {
    const uint32_t moved = (rows - 1) * height * 80, shift = height * 80;
    for (int p = 0; p < 4; ++p) {
      for (uint32_t i = 0; i < moved; ++i) vga.SetPlaneByte(p, i, vga.PlaneByte(p, i + shift));
      for (uint32_t i = moved; i < moved + shift; ++i) vga.SetPlaneByte(p, i, 0);
    }
    return;
  }
  const uint32_t width = info_->pixelWidth;
  const uint32_t moved = (rows - 1) * height * width, shift = height * width;
  for (uint32_t a = 0; a < moved; ++a) vga.SetChainedByte(a, vga.ChainedByte(a + shift));
  for (uint32_t a = moved; a < moved + shift; ++a) vga.SetChainedByte(a, 0);
}

// --- 10h palette: programs read the 16 colours back through register and DAC ----------
void VideoBios::SetPaletteRegister(uint8_t reg, uint8_t value) {
  clock_.Charge(cost::kBiosCall);
  vga_.SetAttributeRegister(reg, value);
}

uint8_t VideoBios::ReadPaletteRegister(uint8_t reg) {
  clock_.Charge(cost::kBiosCall);
  return vga_.AttributeRegister(reg);
}

void VideoBios::SetDacRegister(uint8_t reg, uint8_t red, uint8_t green, uint8_t blue) {
  clock_.Charge(cost::kBiosCall);
  vga_.SetDac(reg, DacColor{red, green, blue});
}

DacColor VideoBios::ReadDacRegister(uint8_t reg) {
  clock_.Charge(cost::kBiosCall);
  return vga_.Dac(reg);
}

// --- 1Ah / 12h: the start-up checks tell VGA from EGA from neither ---------------------
uint8_t VideoBios::ReadDisplayCombination() {
  clock_.Charge(cost::kBiosCall);
  // Only a VGA BIOS knows the call; others leave AL as it was (00h).
  return adapter_ == AdapterKind::Vga ? 0x1A : 0x00;
}

uint8_t VideoBios::EgaInformation(uint8_t bl) {
  clock_.Charge(cost::kBiosCall);
  if (bl != 0x10 || adapter_ == AdapterKind::None) return bl;
  return 0x03;  // 256 KiB of video memory
}

// --- 4F02h VESA set mode: the converter shows large 256-colour pictures in 100h -------
uint16_t VideoBios::VesaSetMode(uint16_t mode) {
  constexpr uint16_t kSupported = 0x004F, kFailed = 0x014F, kNoVesa = 0x4F02;
  if (adapter_ != AdapterKind::Vga) {
    clock_.Charge(cost::kBiosCall);
    return kNoVesa;
  }
  const bool clear = (mode & 0x8000) == 0;
  const ModeInfo* info = (mode & 0x4000) ? nullptr : FindMode(mode & 0x1FF);
  if (!info) {
    clock_.Charge(cost::kBiosCall);
    return kFailed;
  }
  clock_.Charge(cost::kModeSet);
  ApplyMode(*info, clear);
  return kSupported;
}

}  // namespace pc
