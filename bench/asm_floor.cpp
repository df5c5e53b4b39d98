// The floor for morvane's whole-process time: a stand-alone program that does only what
// the job needs on the host. It reads a four-plane ILBM (uncompressed) or PCX picture of
// up to 640 x 480, formats the same assembler text as morvane and writes it as morvane's
// host does: into a fresh file in the output's folder, the old file's permissions kept,
// renamed into place. No stand-in PC, no screen, no DOS. With --syntax nasm, gas or c it
// writes the text of that dialect instead, formatted here on its own.
//
// Usage: asm_floor [--syntax masm|nasm|gas|c] INPUT OUTPUT NAME. Exit code 0 when
// written, 1 otherwise.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pc/core/byte_order.h"

namespace {

// Plane rows are stored 80 bytes apart (640 pixels) for up to 480 rows, whatever the picture's
// width.
constexpr int kRowBytes = 80, kRows = 480;

// planes are sized by main before decoding; bytesPerRow is how many bytes of each row are written
// out.
struct Picture {
  std::array<std::vector<uint8_t>, 4> planes;  // bit plane p, rows of 80 bytes
  int width = 0, bytesPerRow = 0, height = 0;
};

// A failed or short read just cuts the bytes to what arrived; only a failed open or fstat returns
// false.
bool ReadAll(const char* path, std::vector<uint8_t>& bytes) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ::close(fd), false;
  bytes.resize(size_t(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got <= 0) break;
    done += size_t(got);
  }
  ::close(fd);
  bytes.resize(done);
  return true;
}

// Walks the IFF chunks after the 12-byte header, each a four-letter id, a big-endian 32-bit length
// and data padded to an even size; the first BMHD and the first BODY are kept.
bool DecodeIlbm(const std::vector<uint8_t>& f, Picture& pic) {
  if (f.size() < 12 || std::memcmp(f.data(), "FORM", 4) || std::memcmp(&f[8], "ILBM", 4))
    return false;
  const uint8_t* bmhd = nullptr;
  const uint8_t* body = nullptr;
  size_t bodyBytes = 0;
  for (size_t at = 12; at + 8 <= f.size();) {
    size_t length = pc::ReadBe32(&f[at + 4]);
    // Compared with what is left of the file, so a huge length cannot wrap around.
    if (length > f.size() - at - 8) return false;
    if (!bmhd && !std::memcmp(&f[at], "BMHD", 4) && length >= 20) bmhd = &f[at + 8];
    if (!body && !std::memcmp(&f[at], "BODY", 4)) body = &f[at + 8], bodyBytes = length;
    at += 8 + length + (length & 1);
  }
  // BMHD byte 8 is the plane count, byte 9 the masking and byte 10 the compression: only four
  // planes, uncompressed, are taken, and masking 1 adds a mask row after each line's four plane
  // rows.
  if (!bmhd || bmhd[8] != 4 || bmhd[10] != 0) return false;
  const int width = pc::ReadBe16(bmhd), height = pc::ReadBe16(bmhd + 2);
  const int planes = bmhd[9] == 1 ? 5 : 4;
  // File rows are padded to 16-bit words: width 500 gives rowBytes 63 and fileRowBytes 64.
  const int rowBytes = (width + 7) / 8, fileRowBytes = (width + 15) / 16 * 2;
  if (rowBytes > kRowBytes || height > kRows) return false;
  if (!body || bodyBytes < size_t(height) * planes * fileRowBytes) return false;
  // All checks come before this copy, so a refused ILBM leaves the planes zero for the PCX
  // attempt; a mask row is stepped over by the planes stride.
  for (int y = 0; y < height; ++y)
    for (int p = 0; p < 4; ++p)
      std::memcpy(&pic.planes[p][y * kRowBytes], body + (y * planes + p) * fileRowBytes,
                  size_t(rowBytes));
  pic.width = width;
  pic.bytesPerRow = rowBytes;
  pic.height = height;
  return true;
}

// Header bytes 2, 3 and 65 must name RLE, one bit per pixel and four planes; the window is
// inclusive, so Xmin 0 to Xmax 639 gives 640.
bool DecodePcx(const std::vector<uint8_t>& f, Picture& pic) {
  if (f.size() < 128 || f[0] != 0x0A || f[2] != 1 || f[3] != 1 || f[65] != 4) return false;
  const int width = pc::ReadLe16(&f[8]) - pc::ReadLe16(&f[4]) + 1;
  const int height = pc::ReadLe16(&f[10]) - pc::ReadLe16(&f[6]) + 1;
  const int bytesPerLine = pc::ReadLe16(&f[66]);
  // bytesPerLine, not width, sets the bytes decoded and written per plane row.
  if (width < 1 || width > 640 || height < 1 || height > kRows || bytesPerLine < 1 ||
      bytesPerLine > kRowBytes)
    return false;
  size_t at = 128;
  for (int y = 0; y < height; ++y) {
    for (int p = 0; p < 4; ++p) {
      uint8_t* line = &pic.planes[p][y * kRowBytes];
      // A byte of 0xC0 or more holds a run count in its low six bits, the next byte being the
      // value: C3 55 gives three bytes of 0x55. Running out of data refuses the file.
      for (int x = 0; x < bytesPerLine;) {
        if (at >= f.size()) return false;
        uint8_t value = f[at++];
        int count = 1;
        if (value >= 0xC0) {
          if (at >= f.size()) return false;
          count = value & 0x3F;
          value = f[at++];
        }
        // A run over the line's end is stored whole, as far as the screen row reaches.
        for (int n = 0; n < count; ++n, ++x)
          if (x < kRowBytes) line[x] = value;
      }
    }
  }
  pic.width = width;
  pic.bytesPerRow = bytesPerLine;
  pic.height = height;
  return true;
}

std::string Format(const Picture& pic, const std::string& name) {
  static const char* const kSegments[4] = {"I_seg", "R_seg", "G_seg", "B_seg"};
  static const char* const kLabels[4] = {"i_off ", "R_off ", "g_off ", "B_off "};
  // 7 becomes "007," and 200 becomes "200,", so a row is built from four-character copies.
  std::array<std::array<char, 4>, 256> texts;
  for (int v = 0; v < 256; ++v)
    texts[v] = {char('0' + v / 100), char('0' + v / 10 % 10), char('0' + v % 10), ','};
  std::string out;
  out.reserve(size_t(pic.height) * 4 * (pic.bytesPerRow * 4 + 12) + 512);
  out += ".model small\r\n.data\r\nPUBLIC " + name + "\r\n";
  out += name + "  dw " + std::to_string(pic.bytesPerRow) + "," + std::to_string(pic.height) +
         ",b_seg,b_off,g_seg,g_off\r\n        dw    r_seg,r_off,i_seg,i_off\r\n";
  for (int entry = 0; entry < 4; ++entry) {
    // Entry 0, I, is plane 3; FormatDialect writes plane p in order instead.
    const std::vector<uint8_t>& plane = pic.planes[3 - entry];
    out += kSegments[entry];
    out += "  segment\r\n";
    for (int y = 0; y < pic.height; ++y) {
      if (y == 0) out += kLabels[entry];
      out += "db ";
      size_t at = out.size();
      out.resize(at + size_t(pic.bytesPerRow) * 4);
      for (int c = 0; c < pic.bytesPerRow; ++c)
        std::memcpy(&out[at + size_t(c) * 4], texts[plane[y * kRowBytes + c]].data(), 4);
      // The last comma becomes the line's CR.
      out.back() = '\r';
      out += '\n';
    }
    out += kSegments[entry];
    out += "  ends\r\n";
  }
  out += "end";
  return out;
}

// The other dialects: symbols after the name, hexadecimal bytes, a comment on top.
std::string FormatDialect(const Picture& pic, const std::string& name, const std::string& syntax) {
  // Anything but nasm or gas gets the C form.
  const bool nasm = syntax == "nasm", gas = syntax == "gas";
  const std::string comment = nasm ? "; " : gas ? "# " : " * ";
  const std::string row = nasm ? "        db " : gas ? "        .byte " : "    ";
  const char* digits = "0123456789ABCDEF";
  std::array<std::array<char, 5>, 256> texts;
  for (int v = 0; v < 256; ++v) texts[v] = {'0', 'x', digits[v >> 4], digits[v & 15], ','};
  std::string out;
  out.reserve(size_t(pic.height) * 4 * (pic.bytesPerRow * 5 + 16) + 2048);
  const std::string n = name, rn = "\r\n";
  if (!nasm && !gas) out += "/*" + rn;
  out += comment + n + ": a " + std::to_string(pic.width) + " x " + std::to_string(pic.height) +
         " picture in 16 colours, written by morvane (" +
         (nasm  ? "nasm"
          : gas ? "GNU as"
                : "C") +
         ")." + rn;
  out += comment + n + "_width, " + n + "_height: its size in pixels and rows (16-bit words)" + rn;
  out += comment + n + "_bytes_per_row: bytes in one row of a plane (16-bit word)" + rn;
  out += comment + n + "_plane0 .. " + n + "_plane3: the bit planes, each its rows one after" + rn;
  out += comment + "  another, leftmost pixel in bit 7. Plane 0 holds bit 0 of each pixel's" + rn;
  out += comment + "  colour (blue), plane 1 green, plane 2 red, plane 3 intensity." + rn;
  const std::string words[3] = {"_width", "_height", "_bytes_per_row"};
  const int values[3] = {pic.width, pic.height, pic.bytesPerRow};
  // Only nasm -f obj sees the 16-bit DATA segment and DGROUP; other output formats get .data.
  if (nasm) {
    out += "%ifidn __OUTPUT_FORMAT__, obj" + rn + "segment _DATA public class=DATA align=2 use16" +
           rn + "group DGROUP _DATA" + rn + "%else" + rn + "section .data" + rn + "%endif" + rn;
    for (const std::string& w : words) out += "global " + n + w + rn;
    for (int p = 0; p < 4; ++p) out += "global " + n + "_plane" + char('0' + p) + rn;
    for (int i = 0; i < 3; ++i) out += n + words[i] + ": dw " + std::to_string(values[i]) + rn;
  } else if (gas) {
    out += "        .data" + rn;
    for (const std::string& w : words) out += "        .globl " + n + w + rn;
    for (int p = 0; p < 4; ++p) out += "        .globl " + n + "_plane" + char('0' + p) + rn;
    for (int i = 0; i < 3; ++i) out += n + words[i] + ": .word " + std::to_string(values[i]) + rn;
  } else {
    out +=
        " */" + rn + "#ifndef MORVANE_" + n + "_H" + rn + "#define MORVANE_" + n + "_H" + rn + rn;
    for (int i = 0; i < 3; ++i)
      out += "static const unsigned short " + n + words[i] + " = " + std::to_string(values[i]) +
             ";" + rn;
  }
  // Under obj each plane gets its own FAR_DATA segment aligned to 16; the C array holds height *
  // bytesPerRow bytes.
  for (int p = 0; p < 4; ++p) {
    const std::string label = n + "_plane" + char('0' + p);
    if (nasm)
      out += "%ifidn __OUTPUT_FORMAT__, obj" + rn + "segment " + label +
             "_seg private class=FAR_DATA align=16 use16" + rn + "%endif" + rn + label + ":" + rn;
    else if (gas)
      out += label + ":" + rn;
    else
      out += rn + "static const unsigned char " + label + "[" +
             std::to_string(pic.height * pic.bytesPerRow) + "] = {" + rn;
    const std::vector<uint8_t>& plane = pic.planes[p];
    for (int y = 0; y < pic.height; ++y) {
      out += row;
      size_t at = out.size();
      out.resize(at + size_t(pic.bytesPerRow) * 5);
      for (int c = 0; c < pic.bytesPerRow; ++c)
        std::memcpy(&out[at + size_t(c) * 5], texts[plane[y * kRowBytes + c]].data(), 5);
      // Assemblers take no comma after the last byte; C initialisers may keep one.
      if (nasm || gas) out.pop_back();
      out += rn;
    }
    if (!nasm && !gas) out += "};" + rn;
  }
  if (!nasm && !gas) out += rn + "#endif" + rn;
  return out;
}

// A fresh file beside the output, the old file's permissions kept, then the rename.
bool WriteInPlace(const std::string& output, const std::string& text) {
  // Kept in the output's folder so the rename never crosses file systems; no slash gives ".", a
  // leading one "/".
  std::string folder = ".";
  if (size_t slash = output.rfind('/'); slash != std::string::npos)
    folder = slash == 0 ? "/" : output.substr(0, slash);
  std::string temporary;
  int fd = -1;
  // Numbers start at the process id, its low 24 bits in hex (pid 4660 gives AF001234.TMP); O_EXCL
  // turns a taken name into EEXIST and the next number, O_NOFOLLOW refuses a link, and any other
  // error gives up.
  for (unsigned n = unsigned(::getpid()); fd < 0; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/AF%06X.TMP", n & 0xFFFFFF);
    temporary = folder + name;
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put <= 0) break;
    done += size_t(put);
  }
  struct stat old {};
  // The old output's permission bits, without setuid, setgid or sticky, go onto the new file when
  // lstat finds it, else it keeps 0666 less the umask; rename then replaces the output in one
  // step.
  bool ok =
      ::close(fd) == 0 && done == text.size() &&
      (::lstat(output.c_str(), &old) != 0 || ::chmod(temporary.c_str(), old.st_mode & 0777) == 0) &&
      ::rename(temporary.c_str(), output.c_str()) == 0;
  // Any failure removes the temporary file and leaves the old output alone.
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

// --syntax counts only as the first of exactly five arguments; the shift puts INPUT, OUTPUT and
// NAME at 1 to 3.
int main(int argc, char** argv) {
  std::string syntax = "masm";
  if (argc == 6 && std::string(argv[1]) == "--syntax") {
    syntax = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc != 4 || (syntax != "masm" && syntax != "nasm" && syntax != "gas" && syntax != "c")) {
    std::fputs("usage: asm_floor [--syntax masm|nasm|gas|c] INPUT OUTPUT NAME\n", stderr);
    return 1;
  }
  std::vector<uint8_t> file;
  Picture pic;
  // Zeroed at full size first: the decoders write at the fixed stride, and unwritten bytes stay 0.
  for (std::vector<uint8_t>& plane : pic.planes) plane.assign(kRowBytes * kRows, 0);
  if (!ReadAll(argv[1], file) || !(DecodeIlbm(file, pic) || DecodePcx(file, pic))) {
    std::fprintf(stderr, "asm_floor: %s: not a picture it takes\n", argv[1]);
    return 1;
  }
  const std::string text =
      syntax == "masm" ? Format(pic, argv[3]) : FormatDialect(pic, argv[3], syntax);
  if (!WriteInPlace(argv[2], text)) {
    std::fprintf(stderr, "asm_floor: %s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
