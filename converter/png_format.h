#pragma once
// The PNG format as the converter takes it, on the bytes of a file in memory: a palette
// PNG (1, 2, 4 or 8 bits, interlaced or not) whose pixels use palette entries 0-15, up
// to 640 x 480. Such a picture is the eight-bit PCX picture it equals: one line of
// colour indices per row and its palette, so the PCX display path shows it and the
// converter takes its planes and colours as from a PCX file. Everything else is refused
// with what the picture is, for the message that says so.
//
// Decoding uses libpng. The browser build has none: there every PNG is refused as
// NotReadHere (png_format_unavailable.cpp).
#include <cstdint>
#include <span>

#include "converter/pcx_format.h"
#include "pc/core/result.h"

namespace converter {

enum class PngRefusalKind : uint8_t {
  NotPng,         // no PNG signature: another format may take it
  TrueColour,     // RGB or RGBA
  Grey,           // grey or grey with alpha
  TooManyColors,  // a pixel uses a palette entry above 15
  TooLarge,       // wider than 640 or taller than 480
  Damaged,        // libpng could not read it to the last row
  NotReadHere,    // a build without libpng
};

// Why, and what the picture is as far as its header says.
struct PngRefusal {
  PngRefusalKind kind = PngRefusalKind::NotPng;
  uint32_t width = 0, height = 0;
  uint8_t bitDepth = 0;
  bool alpha = false;        // true colour or grey with an alpha channel
  uint8_t highestColor = 0;  // TooManyColors: the highest palette entry in use
};

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline bool HasPngSignature(std::span<const uint8_t> file) {
  if (file.size() < sizeof kPngSignature) return false;
  for (size_t i = 0; i < sizeof kPngSignature; ++i)
    if (file[i] != kPngSignature[i]) return false;
  return true;
}

// The picture as an eight-bit, one-plane PcxPicture: one line of `width` indices per
// row, its first 16 palette colours in palette256 (the rest zero), highestColor set.
pc::Result<PcxPicture, PngRefusal> DecodePng(std::span<const uint8_t> file);

}  // namespace converter
