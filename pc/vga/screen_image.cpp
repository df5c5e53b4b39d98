#include "pc/vga/screen_image.h"

#include <algorithm>
#include <array>
#include <limits>

namespace pc {
namespace {

constexpr uint32_t Pack(const DacColor& c, PixelLayout l) {
  return uint32_t(Widen6(c.red)) << l.red | uint32_t(Widen6(c.green)) << l.green |
         uint32_t(Widen6(c.blue)) << l.blue | 0xFFu << l.alpha;
}

// A plane byte spread to pixel pairs: byte j of the result holds pixel 2j in bit 4 and
// pixel 2j + 1 in bit 0 (leftmost pixel = bit 7 of the plane byte). Four of these,
// shifted by the plane number and ORed, give four bytes of two colour indexes each.
constexpr std::array<uint32_t, 256> MakeSpread() {
  std::array<uint32_t, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int pixel = 0; pixel < 8; ++pixel)
      if (v & (0x80 >> pixel)) t[v] |= uint32_t(pixel & 1 ? 0x01 : 0x10) << (8 * (pixel / 2));
  return t;
}
constexpr std::array<uint32_t, 256> kSpread = MakeSpread();

// The 16 colours as the Attribute Controller passes them to the DAC, once per frame.
std::array<uint32_t, 16> SixteenColors(const Vga& vga, PixelLayout layout) {
  const uint8_t planeEnable = vga.AttributeRegister(vgareg::kAttrColorPlaneEnable) & 0x0F;
  const uint8_t modeControl = vga.AttributeRegister(vgareg::kAttrModeControl);
  const uint8_t colorSelect = vga.AttributeRegister(vgareg::kAttrColorSelect);
  std::array<uint32_t, 16> lut{};
  for (int i = 0; i < 16; ++i) {
    uint8_t palette = vga.AttributePalette(uint8_t(i & planeEnable));
    // Bits 7-6 of the DAC index come from Color Select; bits 5-4 too when mode
    // control bit 7 asks for it.
    uint8_t index = (modeControl & 0x80) ? uint8_t(((colorSelect & 0x0F) << 4) | (palette & 0x0F))
                                         : uint8_t(((colorSelect & 0x0C) << 4) | (palette & 0x3F));
    lut[i] = Pack(vga.Dac(index), layout);
  }
  return lut;
}

void ComposePlanar(const Vga& vga, ScreenImage& image, int first, int last, PixelLayout layout) {
  const std::array<uint32_t, 16> lut = SixteenColors(vga, layout);
  // Two pixels at a time: 256 pairs of colours, built once per frame.
  std::array<uint32_t, 512> pairs;
  for (int i = 0; i < 256; ++i) {
    pairs[2 * i] = lut[i >> 4];
    pairs[2 * i + 1] = lut[i & 0x0F];
  }
  const uint32_t* words = vga.PlaneWords();
  uint32_t* out = image.pixels.data() + size_t(first) * 640;
  for (uint32_t offset = uint32_t(first) * 80; offset < uint32_t(last + 1) * 80;
       ++offset, out += 8) {
    uint32_t w = words[offset];
    uint32_t indexes = kSpread[w & 0xFF] | kSpread[(w >> 8) & 0xFF] << 1 |
                       kSpread[(w >> 16) & 0xFF] << 2 | kSpread[w >> 24] << 3;
    for (int k = 0; k < 4; ++k) {
      const uint32_t* pair = &pairs[2 * ((indexes >> (8 * k)) & 0xFF)];
      out[2 * k] = pair[0];
      out[2 * k + 1] = pair[1];
    }
  }
}

void ComposeText(const Vga& vga, ScreenImage& image, PixelLayout layout) {
  const std::array<uint32_t, 16> lut = SixteenColors(vga, layout);
  // With blinking enabled bit 7 of the attribute blinks instead of brightening the
  // background; a still picture shows the character.
  const bool blink = (vga.AttributeRegister(vgareg::kAttrModeControl) & 0x08) != 0;
  static constexpr uint8_t kBlankGlyph[16] = {};
  const uint8_t* font = vga.TextFont();
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      uint32_t offset = uint32_t(row * 80 + column) * 2;
      const uint8_t* glyph = font ? font + vga.TextByte(offset) * 16 : kBlankGlyph;
      uint8_t attribute = vga.TextByte(offset + 1);
      uint32_t fg = lut[attribute & 0x0F];
      uint32_t bg = lut[(attribute >> 4) & (blink ? 0x07 : 0x0F)];
      uint32_t* out = image.pixels.data() + row * 16 * 640 + column * 8;
      for (int r = 0; r < 16; ++r, out += 640)
        for (int b = 0; b < 8; ++b) out[b] = (glyph[r] & (0x80 >> b)) ? fg : bg;
    }
  }
}

void ComposeChained(const Vga& vga, ScreenImage& image, PixelLayout layout) {
  std::array<uint32_t, 256> lut;
  for (int i = 0; i < 256; ++i) lut[i] = Pack(vga.Dac(uint8_t(i)), layout);
  const uint32_t count = uint32_t(image.width) * uint32_t(image.height);
  for (uint32_t a = 0; a < count; ++a) image.pixels[a] = lut[vga.ChainedByte(a)];
}

}  // namespace

void FrameSize(const Vga& vga, int& width, int& height) {
  width = 640;
  height = 480;
  switch (vga.Display()) {
    case DisplayKind::Text80x25:
    case DisplayKind::Chained640x400:
      height = 400;
      break;
    case DisplayKind::Planar640x480:
      break;
    case DisplayKind::Chained320x200:
      width = 320, height = 200;
      break;
  }
}

void ComposeRows(const Vga& vga, ScreenImage& image, int first, int last, PixelLayout layout) {
  int width, height;
  FrameSize(vga, width, height);
  if (image.width != width || image.height != height) {
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height);
    first = 0;
    last = height - 1;
  }
  switch (vga.Display()) {
    case DisplayKind::Text80x25:
      ComposeText(vga, image, layout);
      break;
    case DisplayKind::Planar640x480:
      first = std::max(first, 0);
      last = std::min(last, height - 1);
      if (first <= last) ComposePlanar(vga, image, first, last, layout);
      break;
    default:
      ComposeChained(vga, image, layout);
      break;
  }
}

void ComposeFrame(const Vga& vga, ScreenImage& image) {
  ComposeRows(vga, image, 0, std::numeric_limits<int>::max(), PixelLayout{});
}

ScreenImage ComposeFrame(const Vga& vga) {
  ScreenImage image;
  ComposeFrame(vga, image);
  return image;
}

}  // namespace pc
