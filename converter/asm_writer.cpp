#include "converter/asm_writer.h"

#include <cstring>

#include "converter/asm_dialects.h"

namespace converter {
namespace {

constexpr uint16_t kPlaneStride = 80;

// The planes as written, in table order I, R, G, B. The record's own references are in
// lower case ("b_seg"); these names are written exactly so.
struct PlaneNames {
  const char* segment;
  const char* label;
};
constexpr std::array<PlaneNames, 4> kPlaneNames{{
    {"I_seg", "i_off "},
    {"R_seg", "R_off "},
    {"G_seg", "g_off "},
    {"B_seg", "B_off "},
}};

constexpr const char* kLineEnd = "\r\n";

void DropLastComma(OutputBuffer& buffer) {
  --buffer.fill;
}

// "000," to "255,": every byte value as the writer puts it in a data line. Built once
// from FormatByte3, so a row is a run of four-byte copies.
using ByteTexts = std::array<std::array<char, 4>, 256>;
const ByteTexts& ByteTextTable() {
  static const ByteTexts table = [] {
    ByteTexts t{};
    char digits[4];
    for (int v = 0; v < 256; ++v) {
      FormatByte3(uint8_t(v), digits);
      t[size_t(v)] = {digits[0], digits[1], digits[2], ','};
    }
    return t;
  }();
  return table;
}

// "db " and the row's values, each followed by a comma, the last comma removed.
void AppendRow(pc::Machine& machine, OutputBuffer& buffer, const uint8_t* row, uint16_t count) {
  AppendText(machine, buffer, "db ");
  const ByteTexts& texts = ByteTextTable();
  uint8_t* block = machine.memory.At(buffer.segment);
  // The fill count stays in a local while the row is formatted: stores into the block
  // could otherwise alias it and force a reload per byte.
  uint16_t fill = buffer.fill;
  for (uint16_t c = 0; c < count && fill <= 0xFFFF - 8; ++c) {
    std::memcpy(block + fill, texts[row[c]].data(), 4);
    fill = uint16_t(fill + 4);
  }
  buffer.fill = fill;
  DropLastComma(buffer);
  AppendText(machine, buffer, kLineEnd);
}

void AppendHeader(pc::Machine& machine, OutputBuffer& buffer, const char* name) {
  AppendText(machine, buffer, ".model small\r\n.data\r\nPUBLIC ");
  AppendText(machine, buffer, name);
  AppendText(machine, buffer, kLineEnd);
}

bool WritePicture(pc::Machine& machine, OutputBuffer& buffer, const WriterInput& in) {
  char number[6];
  AppendHeader(machine, buffer, in.publicName);
  AppendText(machine, buffer, in.publicName);
  AppendText(machine, buffer, "  dw ");
  AppendText(machine, buffer, FormatDecimal(in.bytesPerRow, number));
  AppendText(machine, buffer, ",");
  AppendText(machine, buffer, FormatDecimal(in.height, number));
  AppendText(machine, buffer, ",b_seg,b_off,g_seg,g_off\r\n");
  AppendText(machine, buffer, "        dw    r_seg,r_off,i_seg,i_off\r\n");
  for (size_t entry = 0; entry < kPlaneNames.size(); ++entry) {
    const uint8_t* plane = machine.memory.At(in.planes.segment[entry], in.planes.offset[entry]);
    AppendText(machine, buffer, kPlaneNames[entry].segment);
    AppendText(machine, buffer, "  segment\r\n");
    AppendText(machine, buffer, kPlaneNames[entry].label);
    for (uint16_t row = 0; row < in.height; ++row) {
      AppendRow(machine, buffer, plane + uint32_t(row) * kPlaneStride, in.bytesPerRow);
      if (!FlushLine(machine, buffer, in.handle)) return false;
    }
    AppendText(machine, buffer, kPlaneNames[entry].segment);
    AppendText(machine, buffer, "  ends\r\n");
    if (!FlushLine(machine, buffer, in.handle)) return false;
  }
  AppendText(machine, buffer, "end");
  return FlushLine(machine, buffer, in.handle);
}

bool WriteColorMap(pc::Machine& machine, OutputBuffer& buffer, const WriterInput& in) {
  AppendHeader(machine, buffer, in.publicName);
  AppendText(machine, buffer, in.publicName);
  AppendText(machine, buffer, " dw kkaart\r\n");
  AppendText(machine, buffer, "kkaart ");
  AppendRow(machine, buffer, in.colorMap.data(), uint16_t(in.colorMap.size()));
  if (!FlushLine(machine, buffer, in.handle)) return false;
  AppendText(machine, buffer, "end");
  return FlushLine(machine, buffer, in.handle);
}

}  // namespace

char* FormatDecimal(uint16_t value, char* out) {
  char reversed[5];
  int n = 0;
  do {
    reversed[n++] = char('0' + value % 10);
    value = uint16_t(value / 10);
  } while (value != 0);
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  out[n] = 0;
  return out;
}

char* FormatByte3(uint8_t value, char* out) {
  out[0] = char('0' + value / 100);
  out[1] = char('0' + value / 10 % 10);
  out[2] = char('0' + value % 10);
  out[3] = 0;
  return out;
}

void AppendText(pc::Machine& machine, OutputBuffer& buffer, const char* text) {
  uint8_t* block = machine.memory.At(buffer.segment);
  // The fill count is 16-bit, as the block is 64 KiB: the largest line is far shorter.
  for (const char* p = text; *p != 0 && buffer.fill != 0xFFFF; ++p)
    block[buffer.fill++] = uint8_t(*p);
}

bool FlushLine(pc::Machine& machine, OutputBuffer& buffer, uint16_t handle) {
  const uint16_t count = buffer.fill;
  buffer.fill = 0;
  pc::DosResult<uint16_t> written =
      machine.dos.Write(handle, machine.memory.At(buffer.segment), count);
  return written.ok() && written.value == count;
}

bool WriteAssembler(pc::Machine& machine, OutputBuffer& buffer, const WriterInput& input) {
  buffer.fill = 0;
  if (input.syntax != AsmSyntax::Masm) return WriteDialect(machine, buffer, input);
  return input.colorMapFlag ? WriteColorMap(machine, buffer, input)
                            : WritePicture(machine, buffer, input);
}

}  // namespace converter
