/*
 * Builds the refusal text for a PNG. The refusal kind picks the lines that say what the picture
 * is, filled with its bit depth, size or highest palette entry. The lines that say what the
 * converter needs follow. Lines are separated by carriage returns.
 */
#include "converter/png_texts.h"

#include <cstdio>

namespace converter {
namespace {

// What the converter needs, after what the picture is.
constexpr const char* kNeedPalettePng =
    "Ik wil een palet-PNG met kleuren 0-15, max 640 x 480.\r"
    "I need a palette PNG of colours 0-15, up to 640 x 480.";
constexpr const char* kNeedOtherFormat =
    "Zet het hier eerst om in LBM of PCX.\r"
    "Here, convert it to LBM or PCX first.";

// Fills up to two unsigned numbers into a 128-byte buffer. snprintf cuts a longer result instead
// of writing past the buffer.
std::string Format(const char* pattern, unsigned a, unsigned b = 0) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

}  // namespace

std::string PngRefusalText(const PngRefusal& r) {
  std::string what;
  // Every kind except NotReadHere ends with what a palette PNG must be. NotReadHere asks for
  // another format instead.
  const char* need = kNeedPalettePng;
  switch (r.kind) {
    case PngRefusalKind::TrueColour:
      // Each pattern holds one %u per language line, so the bit depth is passed twice.
      what = Format(r.alpha ? "Sorry, dit PNG heeft ware kleuren (RGBA, %u bits) ...\r"
                              "Sorry, this is a true-colour PNG (RGBA, %u bits) ..."
                            : "Sorry, dit PNG heeft ware kleuren (RGB, %u bits) ...\r"
                              "Sorry, this is a true-colour PNG (RGB, %u bits) ...",
                    r.bitDepth, r.bitDepth);
      break;
    case PngRefusalKind::Grey:
      what = Format(r.alpha ? "Sorry, dit is een grijze PNG (%u bits, met alfa) ...\r"
                              "Sorry, this is a grey PNG (%u bits, with alpha) ..."
                            : "Sorry, dit is een grijze PNG (%u bits) ...\r"
                              "Sorry, this is a grey PNG (%u bits) ...",
                    r.bitDepth, r.bitDepth);
      break;
    case PngRefusalKind::TooManyColors:
      what = Format(
          "Sorry, dit PNG beeld gebruikt paletkleur %u ...\r"
          "Sorry, this PNG picture uses palette colour %u ...",
          r.highestColor, r.highestColor);
      break;
    case PngRefusalKind::TooLarge:
      // Each language line needs both width and height, and one Format call fills only two
      // numbers, so the lines are formatted separately. For example, 800 x 600 gives "... is 800 x
      // 600 ..." in both languages.
      what = Format("Sorry, dit PNG beeld is %u x %u ...\r", r.width, r.height) +
             Format("Sorry, this PNG picture is %u x %u ...", r.width, r.height);
      break;
    case PngRefusalKind::NotReadHere:
      what =
          "Sorry, PNG bestanden lees ik hier niet ...\r"
          "Sorry, I can't read PNG files here ...";
      need = kNeedOtherFormat;
      break;
    // A refusal with no more specific kind gets the damaged text.
    case PngRefusalKind::NotPng:
    case PngRefusalKind::Damaged:
      what =
          "Sorry, dit PNG bestand is beschadigd ...\r"
          "Sorry, this PNG file is damaged ...";
      break;
  }
  // The result is the two lines of what the picture is, then the two lines of what is needed: four
  // lines joined by carriage returns.
  return what + "\r" + need;
}

}  // namespace converter
