#include "converter/pcx_reader.h"

#include <algorithm>
#include <array>
#include <span>

namespace converter {
namespace {

constexpr uint32_t kMaxReadBytes = 65535;  // one DOS read

constexpr uint16_t kPlanarRowBytes = 80, kMode13hRowBytes = 320, kVesaRowBytes = 640;

constexpr pc::EnumTable<PcxRefusal, PcxStatus> kRefusalStatus{
    {PcxRefusal::NotPcx, PcxStatus::NotPcx},
    {PcxRefusal::UnsupportedColors, PcxStatus::UnsupportedColors},
    {PcxRefusal::TooLarge, PcxStatus::TooLarge},
    {PcxRefusal::DataEndsEarly, PcxStatus::ReadError},
};

pc::Failure<PcxStatus> Refuse(PcxStatus status) {
  return {status};
}

void ReleaseBuffer(pc::Machine& machine, PcxReader& reader) {
  if (reader.bufferSegment != 0) machine.dos.Free(reader.bufferSegment);
  reader.bufferSegment = 0;
}

void WriteMapMask(pc::Vga& vga, uint8_t mask) {
  vga.Out(pc::vgareg::kSequencerIndex, pc::vgareg::kMapMask);
  vga.Out(pc::vgareg::kSequencerData, mask);
}

// Sixteen red, green, blue triples of 8 bits into the DAC entries that the attribute
// palette registers 0-15 select.
void SetSixteenColors(pc::Machine& machine, const uint8_t* rgb) {
  for (uint8_t i = 0; i < 16; ++i) {
    uint8_t dac = machine.video.ReadPaletteRegister(i);
    machine.video.SetDacRegister(dac, rgb[3 * i] / 4, rgb[3 * i + 1] / 4, rgb[3 * i + 2] / 4);
  }
}

// Each plane line at its row's start, cut at the display row so that long lines never
// run into the next row. Several planes: the map mask steps through planes 0 to 3 and
// the row moves on after the fourth line; one plane of one bit goes to all four planes.
void ShowLines(pc::Vga& vga, const PcxPicture& picture, uint16_t rowLength) {
  const PcxInfo& info = picture.header.info;
  const bool multiPlane = info.planes != 1;
  const bool writeMask = info.bitsPerPixel != 8;
  const size_t linesPerRow = size_t(picture.header.LinesPerRow());
  uint8_t mask = multiPlane ? 0x01 : 0x0F;
  if (writeMask) WriteMapMask(vga, mask);
  uint16_t rowStart = 0;
  for (size_t i = 0; i < picture.Lines(); ++i) {
    std::span<const uint8_t> line = picture.Line(i);
    vga.WriteBytes(rowStart, line.data(), uint16_t(std::min<size_t>(line.size(), rowLength)));
    const bool rowComplete = (i + 1) % linesPerRow == 0;
    if (rowComplete) rowStart = uint16_t(rowStart + rowLength);
    if (!multiPlane) continue;
    mask = rowComplete ? 0x01 : uint8_t(mask << 1);
    if (writeMask) WriteMapMask(vga, mask);
  }
}

// Bit k of a colour in byte lane k: the four plane bits of a pixel at once.
constexpr std::array<uint32_t, 16> kPlaneLanes = [] {
  std::array<uint32_t, 16> lanes{};
  for (uint32_t color = 0; color < 16; ++color)
    for (uint32_t plane = 0; plane < 4; ++plane)
      if ((color >> plane) & 1) lanes[color] |= 1u << (8 * plane);
  return lanes;
}();

// An eight-bit picture of colours 0-15 over the four planes of mode 12h: bit k of each
// pixel's colour into plane k.
void ShowSpread(pc::Vga& vga, const PcxPicture& picture) {
  const uint16_t width = picture.header.info.width;
  const uint16_t bytes = uint16_t((width + 7) / 8);
  std::array<uint8_t, kMaxPcxWidth> pixels{};
  std::array<std::array<uint8_t, kPlanarRowBytes>, 4> planeRows{};
  for (size_t row = 0; row < picture.Lines(); ++row) {
    std::span<const uint8_t> line = picture.Line(row);
    const size_t stored = std::min<size_t>(line.size(), width);
    std::copy_n(line.begin(), stored, pixels.begin());
    std::fill(pixels.begin() + stored, pixels.begin() + bytes * 8, 0);
    for (uint16_t c = 0; c < bytes; ++c) {
      uint32_t lanes = 0;
      for (int bit = 0; bit < 8; ++bit) lanes |= kPlaneLanes[pixels[c * 8 + bit] & 15] << (7 - bit);
      for (int plane = 0; plane < 4; ++plane) planeRows[plane][c] = uint8_t(lanes >> (8 * plane));
    }
    for (uint8_t plane = 0; plane < 4; ++plane) {
      WriteMapMask(vga, uint8_t(1 << plane));
      vga.WriteBytes(uint16_t(row * kPlanarRowBytes), planeRows[plane].data(), bytes);
    }
  }
}

}  // namespace

PcxResult ReadPcxFile(pc::Machine& machine, PcxReader& reader, const char* name) {
  ReleaseBuffer(machine, reader);
  reader = PcxReader{};
  pc::Dos& dos = machine.dos;
  pc::DosResult<uint16_t> opened = dos.Open(name, pc::openmode::kRead);
  if (!opened.ok()) return Refuse(PcxStatus::CannotOpen);
  const uint16_t handle = opened.value;
  auto fail = [&](PcxStatus status) {
    dos.Close(handle);
    ReleaseBuffer(machine, reader);
    return Refuse(status);
  };

  pc::DosResult<uint32_t> end = dos.Seek(handle, pc::seekfrom::kEnd, 0);
  pc::DosResult<uint32_t> start = dos.Seek(handle, pc::seekfrom::kStart, 0);
  if (!end.ok() || !start.ok()) return fail(PcxStatus::ReadError);
  const uint32_t paragraphs = end.value / 16 + 2;
  pc::AllocResult block = paragraphs > 0xFFFF ? pc::AllocResult{pc::DosError::InsufficientMemory}
                                              : dos.Allocate(uint16_t(paragraphs));
  if (!block.ok()) return fail(PcxStatus::NoMemory);
  reader.bufferSegment = block.segment;

  // Reads of up to 65535 bytes, each continuing where the last ended, until one returns
  // nothing; never more than the block holds, whatever the file does meanwhile. The
  // header comes first, and a file it refuses is read no further.
  const uint32_t capacity = paragraphs * 16;
  uint32_t filled = 0;
  bool atEnd = false;
  auto readUpTo = [&](uint32_t limit) {
    while (filled < limit && !atEnd) {
      uint16_t request = uint16_t(std::min(kMaxReadBytes, limit - filled));
      pc::DosResult<uint16_t> read =
          dos.Read(handle, machine.memory.At(block.segment, filled), request);
      if (!read.ok()) return false;
      atEnd = read.value == 0;
      filled += read.value;
    }
    return true;
  };
  auto bytes = [&] { return std::span<const uint8_t>(machine.memory.At(block.segment), filled); };

  if (!readUpTo(std::min(pcx::kHeaderBytes, capacity))) return fail(PcxStatus::ReadError);
  auto header = CheckPcxHeader(bytes());
  if (!header.ok()) return fail(kRefusalStatus[header.error()]);
  if (!readUpTo(capacity)) return fail(PcxStatus::ReadError);
  dos.Close(handle);
  reader.fileSize = filled;

  auto picture = DecodePcx(bytes());
  if (!picture.ok()) {
    ReleaseBuffer(machine, reader);
    return Refuse(kRefusalStatus[picture.error()]);
  }
  reader.picture = std::move(picture.value());
  return {};
}

ShowPcxResult ShowPcxPicture(pc::Machine& machine, const PcxPicture& picture) {
  const PcxInfo& info = picture.header.info;
  const bool spread = picture.header.kind == PcxKind::Indexed && picture.FitsPlanes();

  uint16_t rowLength = kPlanarRowBytes;
  if (info.bitsPerPixel < 8 || spread) {
    machine.video.SetMode(pc::kMode12h);
  } else if (info.width > 320 || info.height > 200) {
    uint16_t answer = machine.video.VesaSetMode(pc::kVesaMode100h);
    if ((answer & 0xFF) != 0x4F) return pc::Failure{ShowPcxFailure::VesaUnsupported};
    if ((answer >> 8) != 0) return pc::Failure{ShowPcxFailure::VesaRefused};
    rowLength = kVesaRowBytes;
  } else {
    machine.video.SetMode(pc::kMode13h);
    rowLength = kMode13hRowBytes;
  }

  const uint8_t* palette256 = picture.palette256.empty() ? nullptr : picture.palette256.data();
  if (spread) {
    SetSixteenColors(machine, palette256 ? palette256 : picture.headerPalette.data());
  } else if (info.planes != 1) {
    SetSixteenColors(machine, picture.headerPalette.data());
  }

  if (spread) {
    ShowSpread(machine.vga, picture);
  } else {
    ShowLines(machine.vga, picture, rowLength);
    if (palette256) {
      for (int n = 0; n < 256; ++n) {
        machine.vga.Out(pc::vgareg::kDacWriteIndex, uint8_t(n));
        for (int c = 0; c < 3; ++c)
          machine.vga.Out(pc::vgareg::kDacData, uint8_t(palette256[3 * n + c] / 4));
      }
    }
  }
  // The planar paths leave the map mask on one plane; every later routine expects all.
  if (machine.video.CurrentMode() == pc::kMode12h) WriteMapMask(machine.vga, 0x0F);
  return {};
}

ShowPcxResult ShowPcx(pc::Machine& machine, PcxReader& reader) {
  ShowPcxResult shown = ShowPcxPicture(machine, reader.picture);
  if (shown.ok()) ReleaseBuffer(machine, reader);
  return shown;
}

bool FitsPlanes(const PcxReader& reader) {
  return reader.picture.FitsPlanes();
}

uint16_t PlaneBytesPerRow(const PcxReader& reader) {
  return reader.picture.PlaneBytesPerRow();
}

}  // namespace converter
