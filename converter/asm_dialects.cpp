#include "converter/asm_dialects.h"

#include <array>
#include <cstring>
#include <string>

namespace converter {
namespace {

constexpr uint16_t kPlaneStride = 80;
constexpr const char* kLineEnd = "\r\n";

// Everything that differs between the dialects in the lines they share.
struct Dialect {
  const char* syntaxName;    // as the comment names it
  const char* commentOpen;   // a line of its own before the comment, or ""
  const char* commentLine;   // what starts each comment line
  const char* commentClose;  // a line of its own after the comment, or ""
  const char* byteRow;       // what starts a data line
  bool keepLastComma;        // C initialisers may end in a comma; assemblers take none
};

constexpr Dialect kNasm{"nasm", "", "; ", "", "        db ", false};
constexpr Dialect kGas{"GNU as", "", "# ", "", "        .byte ", false};
constexpr Dialect kC{"C", "/*", " * ", " */", "    ", true};

// "0x00," to "0xFF,": every byte as a data line holds it, so a row is a run of copies.
using HexTexts = std::array<std::array<char, 5>, 256>;
constexpr HexTexts kHexTexts = [] {
  constexpr const char* digits = "0123456789ABCDEF";
  HexTexts t{};
  for (int v = 0; v < 256; ++v) t[size_t(v)] = {'0', 'x', digits[v >> 4], digits[v & 15], ','};
  return t;
}();

// The dialect's row start and `count` bytes, then the line end.
void AppendBytes(pc::Machine& machine, OutputBuffer& buffer, const Dialect& dialect,
                 const uint8_t* bytes, uint16_t count) {
  AppendText(machine, buffer, dialect.byteRow);
  uint8_t* block = machine.memory.At(buffer.segment);
  uint16_t fill = buffer.fill;  // in a local: stores into the block could alias it
  for (uint16_t c = 0; c < count && fill <= 0xFFFF - 8; ++c) {
    std::memcpy(block + fill, kHexTexts[bytes[c]].data(), 5);
    fill = uint16_t(fill + 5);
  }
  if (!dialect.keepLastComma) --fill;
  buffer.fill = fill;
  AppendText(machine, buffer, kLineEnd);
}

void AppendLine(pc::Machine& machine, OutputBuffer& buffer, const std::string& line) {
  AppendText(machine, buffer, line.c_str());
  AppendText(machine, buffer, kLineEnd);
}

// The comment at the top: what each symbol holds.
void AppendComment(pc::Machine& machine, OutputBuffer& buffer, const Dialect& dialect,
                   const WriterInput& in) {
  const std::string n = in.publicName;
  const std::string by = std::string("written by morvane (") + dialect.syntaxName + ")";
  std::string lines[8];
  size_t count = 0;
  if (in.colorMapFlag) {
    lines[count++] = n + "_palette: the 16 colours of a picture, " + by + ":";
    lines[count++] = "  red, green, blue of colours 0 to 15, 0-63 each, in the order the";
    lines[count++] = "  VGA DAC takes them (port 3C9h, INT 10h AX=1012h).";
  } else {
    lines[count++] = n + ": a " + std::to_string(in.width) + " x " + std::to_string(in.height) +
                     " picture in 16 colours, " + by + ".";
    lines[count++] = n + "_width, " + n + "_height: its size in pixels and rows (16-bit words)";
    lines[count++] = n + "_bytes_per_row: bytes in one row of a plane (16-bit word)";
    lines[count++] = n + "_plane0 .. " + n + "_plane3: the bit planes, each its rows one after";
    lines[count++] = "  another, leftmost pixel in bit 7. Plane 0 holds bit 0 of each pixel's";
    lines[count++] = "  colour (blue), plane 1 green, plane 2 red, plane 3 intensity.";
  }
  if (*dialect.commentOpen) AppendLine(machine, buffer, dialect.commentOpen);
  for (size_t i = 0; i < count; ++i)
    AppendLine(machine, buffer, std::string(dialect.commentLine) + lines[i]);
  if (*dialect.commentClose) AppendLine(machine, buffer, dialect.commentClose);
}

// The colour map holds blue, green, red; the DAC takes red, green, blue.
std::array<uint8_t, 48> DacOrder(const std::array<uint8_t, 48>& colorMap) {
  std::array<uint8_t, 48> rgb{};
  for (size_t i = 0; i < 16; ++i) {
    rgb[3 * i] = colorMap[3 * i + 2];
    rgb[3 * i + 1] = colorMap[3 * i + 1];
    rgb[3 * i + 2] = colorMap[3 * i];
  }
  return rgb;
}

// Plane p (bit p of the colour) is entry 3 - p of the table, which runs I, R, G, B.
const uint8_t* PlaneBytes(pc::Machine& machine, const WriterInput& in, int plane) {
  const size_t entry = size_t(3 - plane);
  return machine.memory.At(in.planes.segment[entry], in.planes.offset[entry]);
}

// The rows of one plane, one data line each.
bool WritePlaneRows(pc::Machine& machine, OutputBuffer& buffer, const Dialect& dialect,
                    const WriterInput& in, int plane) {
  const uint8_t* bytes = PlaneBytes(machine, in, plane);
  for (uint16_t row = 0; row < in.height; ++row) {
    AppendBytes(machine, buffer, dialect, bytes + uint32_t(row) * kPlaneStride, in.bytesPerRow);
    if (!FlushLine(machine, buffer, in.handle)) return false;
  }
  return true;
}

bool WritePaletteRows(pc::Machine& machine, OutputBuffer& buffer, const Dialect& dialect,
                      const WriterInput& in) {
  const std::array<uint8_t, 48> rgb = DacOrder(in.colorMap);
  for (size_t color = 0; color < 16; ++color)
    AppendBytes(machine, buffer, dialect, &rgb[3 * color], 3);
  return FlushLine(machine, buffer, in.handle);
}

std::string PlaneName(const std::string& name, int plane) {
  return name + "_plane" + char('0' + plane);
}

// The words' names and values, in the order they are written.
struct Word {
  const char* suffix;
  uint16_t value;
};
std::array<Word, 3> Words(const WriterInput& in) {
  return {{{"_width", in.width}, {"_height", in.height}, {"_bytes_per_row", in.bytesPerRow}}};
}

// --- nasm ---------------------------------------------------------------------------------

// Only the 16-bit OMF form needs segments of its own; the lines between these two are
// seen by `nasm -f obj` alone.
constexpr const char* kIfObj = "%ifidn __OUTPUT_FORMAT__, obj";
constexpr const char* kEndIf = "%endif";

bool WriteNasm(pc::Machine& machine, OutputBuffer& buffer, const WriterInput& in) {
  const Dialect& d = kNasm;
  const std::string n = in.publicName;
  AppendComment(machine, buffer, d, in);
  AppendLine(machine, buffer, kIfObj);
  AppendLine(machine, buffer, "segment _DATA public class=DATA align=2 use16");
  AppendLine(machine, buffer, "group DGROUP _DATA");
  AppendLine(machine, buffer, "%else");
  AppendLine(machine, buffer, "section .data");
  AppendLine(machine, buffer, kEndIf);
  if (in.colorMapFlag) {
    AppendLine(machine, buffer, "global " + n + "_palette");
    AppendLine(machine, buffer, n + "_palette:");
    return WritePaletteRows(machine, buffer, d, in);
  }
  for (const Word& word : Words(in)) AppendLine(machine, buffer, "global " + n + word.suffix);
  for (int plane = 0; plane < 4; ++plane)
    AppendLine(machine, buffer, "global " + PlaneName(n, plane));
  for (const Word& word : Words(in))
    AppendLine(machine, buffer, n + word.suffix + ": dw " + std::to_string(word.value));
  for (int plane = 0; plane < 4; ++plane) {
    const std::string label = PlaneName(n, plane);
    AppendLine(machine, buffer, kIfObj);
    AppendLine(machine, buffer, "segment " + label + "_seg private class=FAR_DATA align=16 use16");
    AppendLine(machine, buffer, kEndIf);
    AppendLine(machine, buffer, label + ":");
    if (!WritePlaneRows(machine, buffer, d, in, plane)) return false;
  }
  return true;
}

// --- gas ----------------------------------------------------------------------------------

bool WriteGas(pc::Machine& machine, OutputBuffer& buffer, const WriterInput& in) {
  const Dialect& d = kGas;
  const std::string n = in.publicName;
  AppendComment(machine, buffer, d, in);
  AppendLine(machine, buffer, "        .data");
  if (in.colorMapFlag) {
    AppendLine(machine, buffer, "        .globl " + n + "_palette");
    AppendLine(machine, buffer, n + "_palette:");
    return WritePaletteRows(machine, buffer, d, in);
  }
  for (const Word& word : Words(in))
    AppendLine(machine, buffer, "        .globl " + n + word.suffix);
  for (int plane = 0; plane < 4; ++plane)
    AppendLine(machine, buffer, "        .globl " + PlaneName(n, plane));
  for (const Word& word : Words(in))
    AppendLine(machine, buffer, n + word.suffix + ": .word " + std::to_string(word.value));
  for (int plane = 0; plane < 4; ++plane) {
    AppendLine(machine, buffer, PlaneName(n, plane) + ":");
    if (!WritePlaneRows(machine, buffer, d, in, plane)) return false;
  }
  return true;
}

// --- C ------------------------------------------------------------------------------------

bool WriteC(pc::Machine& machine, OutputBuffer& buffer, const WriterInput& in) {
  const Dialect& d = kC;
  const std::string n = in.publicName;
  const std::string guard = "MORVANE_" + n + "_H";
  AppendComment(machine, buffer, d, in);
  AppendLine(machine, buffer, "#ifndef " + guard);
  AppendLine(machine, buffer, "#define " + guard);
  AppendLine(machine, buffer, "");
  if (in.colorMapFlag) {
    AppendLine(machine, buffer, "static const unsigned char " + n + "_palette[48] = {");
    if (!WritePaletteRows(machine, buffer, d, in)) return false;
    AppendLine(machine, buffer, "};");
  } else {
    for (const Word& word : Words(in))
      AppendLine(machine, buffer,
                 "static const unsigned short " + n + word.suffix + " = " +
                     std::to_string(word.value) + ";");
    const std::string size = std::to_string(uint32_t(in.height) * in.bytesPerRow);
    for (int plane = 0; plane < 4; ++plane) {
      AppendLine(machine, buffer, "");
      AppendLine(machine, buffer,
                 "static const unsigned char " + PlaneName(n, plane) + "[" + size + "] = {");
      if (!WritePlaneRows(machine, buffer, d, in, plane)) return false;
      AppendLine(machine, buffer, "};");
    }
  }
  AppendLine(machine, buffer, "");
  AppendLine(machine, buffer, "#endif");
  return true;
}

}  // namespace

bool WriteDialect(pc::Machine& machine, OutputBuffer& buffer, const WriterInput& input) {
  bool written = false;
  switch (input.syntax) {
    case AsmSyntax::Nasm:
      written = WriteNasm(machine, buffer, input);
      break;
    case AsmSyntax::Gas:
      written = WriteGas(machine, buffer, input);
      break;
    case AsmSyntax::C:
      written = WriteC(machine, buffer, input);
      break;
    case AsmSyntax::Masm:
      return false;
  }
  // What the last data line left in the buffer.
  return written && (buffer.fill == 0 || FlushLine(machine, buffer, input.handle));
}

}  // namespace converter
