#pragma once
// Pictures that peers make and decode, for the converter's tests: the source pictures
// netpbm and ImageMagick draw, netpbm's decoding (binary PPM), and the palette a file
// stores, so that each decoded pixel can be turned back into its colour index.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/converter/converter_fixture.h"

namespace convtest {

// Noise of 16 greys, plasma reduced to 16 colours, noise of black and white, and noise
// in the VGA's 16 default colours (or the first 4 or 2 of them), which no peer writes
// as grey.
enum class Source { Noise16, Plasma16, Noise2, VgaNoise16, VgaNoise4, VgaNoise2 };
// Who writes the file: netpbm's ILBM, four-plane PCX, eight-bit PCX, ImageMagick's PCX,
// netpbm's one-bit PCX, netpbm's PNG (a palette PNG when the colours are few and not
// grey), ImageMagick's png8: (a palette PNG of eight bits).
enum class Maker { Ilbm, Pcx4, Pcx8, Magick, Pcx1, Png, MagickPng };

inline bool IsPng(Maker maker) {
  return maker == Maker::Png || maker == Maker::MagickPng;
}

// How each maker writes a file from a PPM (before + PPM + between + file + after), the
// file's extension, and the netpbm program that decodes it. In Maker's order.
struct PeerRecipe {
  const char* extension;
  const char* before;
  const char* between;
  const char* after;
  const char* decoder;
};
inline const PeerRecipe& RecipeOf(Maker maker) {
  static constexpr PeerRecipe kRecipes[] = {
      {".LBM", "ppmtoilbm -fixplanes 4 -nocompress ", " > ", " 2>/dev/null", "ilbmtoppm"},
      {".PCX", "ppmtopcx -planes=4 ", " > ", " 2>/dev/null", "pcxtoppm"},
      {".PCX", "ppmtopcx -8bit ", " > ", " 2>/dev/null", "pcxtoppm"},
      {".PCX", "convert ", " +dither -colors 16 ", "", "pcxtoppm"},
      {".PCX", "ppmtopcx ", " > ", " 2>/dev/null", "pcxtoppm"},
      {".PNG", "pnmtopng ", " > ", " 2>/dev/null", "pngtopam"},
      {".PNG", "convert ", " png8:", "", "pngtopam"},
  };
  return kRecipes[size_t(maker)];
}
inline std::string MakeCommand(Maker maker, const std::string& ppm, const std::string& file) {
  const PeerRecipe& r = RecipeOf(maker);
  return r.before + ppm + r.between + file + r.after;
}
// pngtopam writes a black and white picture as PGM; ppmtoppm makes every kind PPM.
inline std::string DecodeCommand(Maker maker, const std::string& file, const std::string& ppm) {
  return std::string(RecipeOf(maker).decoder) + " " + file + " 2>/dev/null | ppmtoppm > " + ppm;
}

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

struct Ppm {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
};

inline Ppm ParsePpm(const Bytes& b) {
  Ppm ppm;
  size_t at = 0;
  auto number = [&]() {
    while (at < b.size() && std::isspace(b[at])) ++at;
    int n = 0;
    while (at < b.size() && std::isdigit(b[at])) n = n * 10 + (b[at++] - '0');
    return n;
  };
  if (b.size() < 2 || b[0] != 'P' || b[1] != '6') return ppm;
  at = 2;
  ppm.width = number();
  ppm.height = number();
  if (number() != 255) return {};
  ++at;
  for (size_t i = 0; i < size_t(ppm.width * ppm.height) && at + 2 < b.size() + 0; ++i, at += 3)
    ppm.pixels.push_back({b[at], b[at + 1], b[at + 2]});
  return ppm;
}

inline uint32_t BigEndian32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The colours a file stores, in index order.
inline std::vector<Rgb> FilePalette(const Bytes& file, Maker maker) {
  std::vector<Rgb> palette;
  auto take = [&](size_t at, size_t count) {
    for (size_t i = 0; i < count; ++i)
      palette.push_back({file[at + 3 * i], file[at + 3 * i + 1], file[at + 3 * i + 2]});
  };
  if (IsPng(maker)) {
    // Chunks after the 8-byte signature: length, type, data, CRC.
    for (size_t at = 8; at + 8 <= file.size();) {
      uint32_t length = BigEndian32(file, at);
      if (std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) == "PLTE")
        take(at + 8, length / 3);
      at += 12 + length;
    }
  } else if (maker == Maker::Ilbm) {
    for (size_t at = 12; at + 8 <= file.size();) {
      uint32_t length = BigEndian32(file, at + 4);
      if (std::string(file.begin() + long(at), file.begin() + long(at) + 4) == "CMAP")
        take(at + 8, length / 3);
      at += 8 + length + (length & 1);
    }
  } else if (file[3] == 8) {
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    take(file.size() - 768, 256);
  } else {
    take(16, 16);
  }
  return palette;
}

inline std::string SourceCommand(Source source, int width, int height) {
  std::string size = std::to_string(width) + " " + std::to_string(height);
  switch (source) {
    case Source::Noise16:
      return "pgmnoise -maxval 15 -randomseed 7 " + size + " 2>/dev/null | pgmtoppm white";
    case Source::Noise2:
      return "pgmnoise -maxval 1 -randomseed 3 " + size + " 2>/dev/null | pgmtoppm white";
    case Source::VgaNoise16:
    case Source::VgaNoise4:
    case Source::VgaNoise2: {
      const int maxval = source == Source::VgaNoise16 ? 15 : source == Source::VgaNoise4 ? 3 : 1;
      return "printf 'P3 16 1 255\\n0 0 0 0 0 170 0 170 0 0 170 170 170 0 0 170 0 170 170 85 0 "
             "170 170 170 85 85 85 85 85 255 85 255 85 85 255 255 255 85 85 255 85 255 255 255 85 "
             "255 255 255\\n' > VGA.MAP && pgmnoise -maxval " +
             std::to_string(maxval) + " -randomseed 5 " + size +
             " 2>/dev/null | pgmtoppm -map VGA.MAP";
    }
    case Source::Plasma16:
      return "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
             " -seed 3 plasma:fractal +dither -colors 16 ppm:-";
  }
  return "";
}

}  // namespace convtest
