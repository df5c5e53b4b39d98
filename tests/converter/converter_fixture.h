#pragma once
// Shared pieces of the converter's tests: a run of the whole program on a fresh machine,
// the text screen as strings, a small PCX encoder for hand-made files, and a parser for
// the assembler source the converter writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "converter/driver.h"
#include "pc/core/exits.h"
#include "pc/machine.h"
#include "tests/support/scratch_drive.h"

namespace convtest {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

inline void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const fs::path& path) {
  Bytes b = ReadFile(path);
  return std::string(b.begin(), b.end());
}

// The characters of one text row (80 bytes, code page 437).
inline std::string TextRow(const pc::Machine& machine, int row) {
  std::string text;
  for (int column = 0; column < 80; ++column)
    text += char(machine.vga.TextByte(uint32_t(row * 160 + column * 2)));
  return text;
}

inline uint8_t TextAttribute(const pc::Machine& machine, int row, int column) {
  return machine.vga.TextByte(uint32_t(row * 160 + column * 2 + 1));
}

// A whole converter run on its own machine, with C: on `folder`.
struct Run {
  std::unique_ptr<pc::Machine> machine;
  int code = -1;
};

inline Run RunMorvane(const fs::path& folder, const std::vector<std::string>& words,
                      pc::MachineSettings settings = {},
                      std::vector<pc::DriveMount> extraDrives = {}) {
  settings.arguments = words;
  settings.drives.push_back(pvtest::Mount('C', folder));
  for (const pc::DriveMount& d : extraDrives) settings.drives.push_back(d);
  Run run;
  run.machine = std::make_unique<pc::Machine>(settings);
  try {
    converter::RunConverter(*run.machine);
  } catch (const pc::ProgramTerminated& end) {
    run.code = end.returnCode;
  }
  return run;
}

// --- PCX files made by hand -------------------------------------------------------------

struct PcxHeader {
  uint8_t bitsPerPixel = 1;
  uint8_t planes = 4;
  uint16_t width = 8;
  uint16_t height = 1;
  uint16_t bytesPerLine = 0;  // 0: ceil(width * bits / 8), rounded up to even
  std::array<uint8_t, 48> palette{};
};

inline Bytes PcxHeaderBytes(const PcxHeader& h) {
  Bytes b(128, 0);
  uint16_t bpl = h.bytesPerLine;
  if (bpl == 0) bpl = uint16_t(((h.width * h.bitsPerPixel + 7) / 8 + 1) & ~1);
  b[0] = 0x0A;
  b[1] = 5;
  b[2] = 1;
  b[3] = h.bitsPerPixel;
  b[8] = uint8_t(h.width - 1);
  b[9] = uint8_t((h.width - 1) >> 8);
  b[10] = uint8_t(h.height - 1);
  b[11] = uint8_t((h.height - 1) >> 8);
  for (int i = 0; i < 48; ++i) b[16 + i] = h.palette[i];
  b[65] = h.planes;
  b[66] = uint8_t(bpl);
  b[67] = uint8_t(bpl >> 8);
  return b;
}

// Run-length encodes one plane line as encoders do: runs up to 63, single bytes below
// C0h stored as they are.
inline void EncodeLine(const Bytes& line, Bytes& out) {
  size_t i = 0;
  while (i < line.size()) {
    size_t run = 1;
    while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
    if (run > 1 || line[i] >= 0xC0) {
      out.push_back(uint8_t(0xC0 | run));
      out.push_back(line[i]);
    } else {
      out.push_back(line[i]);
    }
    i += run;
  }
}

// A four-plane, one-bit PCX of `pixels` (colour indices, row by row), with `palette`.
inline Bytes PlanarPcx(int width, int height, const std::vector<uint8_t>& pixels,
                       const std::array<uint8_t, 48>& palette) {
  PcxHeader h;
  h.width = uint16_t(width);
  h.height = uint16_t(height);
  h.palette = palette;
  Bytes file = PcxHeaderBytes(h);
  const int bpl = ((width + 7) / 8 + 1) & ~1;
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      Bytes line(size_t(bpl), 0);
      for (int x = 0; x < width; ++x)
        if ((pixels[size_t(y * width + x)] >> plane) & 1)
          line[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      EncodeLine(line, file);
    }
  }
  return file;
}

// A one-plane, eight-bit PCX with a 256-colour palette (768 bytes after 0Ch).
inline Bytes IndexedPcx(int width, int height, const std::vector<uint8_t>& pixels,
                        const std::array<uint8_t, 768>& palette) {
  PcxHeader h;
  h.bitsPerPixel = 8;
  h.planes = 1;
  h.width = uint16_t(width);
  h.height = uint16_t(height);
  Bytes file = PcxHeaderBytes(h);
  const int bpl = (width + 1) & ~1;
  for (int y = 0; y < height; ++y) {
    Bytes line(size_t(bpl), 0);
    for (int x = 0; x < width; ++x) line[size_t(x)] = pixels[size_t(y * width + x)];
    EncodeLine(line, file);
  }
  file.push_back(0x0C);
  file.insert(file.end(), palette.begin(), palette.end());
  return file;
}

// --- the converter's output -------------------------------------------------------------

struct AsmPicture {
  int bytesPerRow = 0;
  int height = 0;
  // Planes in file order I, R, G, B; each row as its values.
  std::array<std::vector<std::vector<int>>, 4> planes;
  std::vector<int> colorMap;  // the "k" form
  bool ok = false;
};

inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

inline std::vector<int> Values(const std::string& list) {
  std::vector<int> values;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) values.push_back(std::stoi(item));
  return values;
}

// Reads the picture form; `ok` only when every line has the expected shape.
inline AsmPicture ParseAsm(const std::string& text, const std::string& name) {
  AsmPicture pic;
  std::vector<std::string> lines = SplitCrLf(text);
  if (lines.size() < 6 || lines[0] != ".model small" || lines[1] != ".data" ||
      lines[2] != "PUBLIC " + name || lines.back() != "end")
    return pic;
  if (lines[3] == name + " dw kkaart") {
    if (lines.size() != 6 || lines[4].rfind("kkaart db ", 0) != 0) return pic;
    pic.colorMap = Values(lines[4].substr(10));
    pic.ok = true;
    return pic;
  }
  std::string head = name + "  dw ";
  if (lines[3].rfind(head, 0) != 0) return pic;
  std::vector<std::string> fields;
  {
    std::stringstream in(lines[3].substr(head.size()));
    std::string f;
    while (std::getline(in, f, ',')) fields.push_back(f);
  }
  if (fields.size() != 6 || fields[2] != "b_seg" || fields[5] != "g_off") return pic;
  pic.bytesPerRow = std::stoi(fields[0]);
  pic.height = std::stoi(fields[1]);
  if (lines[4] != "        dw    r_seg,r_off,i_seg,i_off") return pic;
  const char* segments[4] = {"I_seg", "R_seg", "G_seg", "B_seg"};
  const char* labels[4] = {"i_off ", "R_off ", "g_off ", "B_off "};
  size_t at = 5;
  for (int p = 0; p < 4; ++p) {
    if (at >= lines.size() || lines[at] != std::string(segments[p]) + "  segment") return pic;
    ++at;
    for (int r = 0; r < pic.height; ++r, ++at) {
      std::string prefix = (r == 0 ? std::string(labels[p]) : std::string()) + "db ";
      if (at >= lines.size() || lines[at].rfind(prefix, 0) != 0) return pic;
      std::vector<int> row = Values(lines[at].substr(prefix.size()));
      if (int(row.size()) != pic.bytesPerRow) return pic;
      pic.planes[size_t(p)].push_back(row);
    }
    if (at >= lines.size() || lines[at] != std::string(segments[p]) + "  ends") return pic;
    ++at;
  }
  pic.ok = at + 1 == lines.size();
  return pic;
}

// Colour of pixel (x, y) from the parsed planes (I = bit 3 ... B = bit 0).
inline int AsmPixel(const AsmPicture& pic, int x, int y) {
  int color = 0;
  for (int p = 0; p < 4; ++p) {
    int byte = pic.planes[size_t(p)][size_t(y)][size_t(x / 8)];
    if ((byte >> (7 - x % 8)) & 1) color |= 8 >> p;
  }
  return color;
}

}  // namespace convtest
