#include "converter/pcx_reader.h"

#include <algorithm>
#include <array>

#include "converter/pcx_decoder.h"

namespace conv {
namespace {

// Header offsets.
constexpr uint32_t kManufacturer = 0, kEncoding = 2, kBitsPerPixel = 3, kXmin = 4, kYmin = 6,
                   kXmax = 8, kYmax = 10, kHeaderPalette = 16, kReserved = 64, kPlanes = 65,
                   kBytesPerLine = 66;
constexpr uint8_t kPcxManufacturer = 0x0A;
constexpr uint8_t kRunLengthEncoding = 1;
constexpr uint8_t kPalette256Marker = 0x0C;
constexpr uint32_t kPalette256Size = 768;
constexpr uint32_t kMaxReadBytes = 65535;  // one DOS read

constexpr uint8_t kMode12h = 0x12, kMode13h = 0x13;
constexpr uint16_t kVesa640x400 = 0x100;
constexpr uint16_t kPlanarRowBytes = 80, kMode13hRowBytes = 320, kVesaRowBytes = 640;

uint16_t Word(const uint8_t* data, uint32_t offset) {
  return uint16_t(data[offset] | (data[offset + 1] << 8));
}

const uint8_t* FileData(pc::Machine& machine, const PcxReader& reader) {
  return machine.memory.At(reader.bufferSegment);
}

void ReleaseBuffer(pc::Machine& machine, PcxReader& reader) {
  if (reader.bufferSegment != 0) machine.dos.Free(reader.bufferSegment);
  reader.bufferSegment = 0;
}

// Plane lines per row as the decoder counts them: one for a one-plane picture, else it
// steps the map mask through planes 0 to 3 before it moves to the next row.
int LinesPerRow(const PcxInfo& info) {
  return info.planes == 1 ? 1 : 4;
}

PcxKind KindOf(const PcxInfo& info) {
  if (info.bitsPerPixel == 1 && info.planes == 1) return PcxKind::Monochrome;
  if (info.bitsPerPixel == 1 && info.planes == 4) return PcxKind::Planar;
  if (info.bitsPerPixel == 8 && info.planes == 1) return PcxKind::Indexed;
  return PcxKind::Other;
}

// Finds the highest colour of the pixels inside the picture's width.
struct ColourRangeSink {
  uint16_t width;
  uint8_t highest = 0;
  void Store(uint32_t linePosition, uint8_t value, uint8_t count) {
    if (count != 0 && linePosition < width) highest = std::max(highest, value);
  }
  void EndLine(bool) {}
};

PcxStatus CheckPicture(pc::Machine& machine, PcxReader& reader) {
  const uint8_t* data = FileData(machine, reader);
  if (reader.fileSize < kPcxHeaderSize) return PcxStatus::NotPcx;
  if (data[kManufacturer] != kPcxManufacturer || data[kEncoding] != kRunLengthEncoding ||
      data[kReserved] != 0)
    return PcxStatus::NotPcx;

  PcxInfo& info = reader.info;
  info.width = uint16_t(Word(data, kXmax) - Word(data, kXmin) + 1);
  info.height = uint16_t(Word(data, kYmax) - Word(data, kYmin) + 1);
  info.bytesPerLine = Word(data, kBytesPerLine);
  info.planes = data[kPlanes];
  info.bitsPerPixel = data[kBitsPerPixel];
  reader.kind = KindOf(info);

  if (info.width == 0 || info.height == 0 || info.bytesPerLine == 0) return PcxStatus::NotPcx;
  if (reader.kind == PcxKind::Other) return PcxStatus::UnsupportedColours;
  if (info.width > kMaxPcxWidth || info.height > kMaxPcxHeight) return PcxStatus::TooLarge;
  if (reader.kind == PcxKind::Indexed) {
    if (info.bytesPerLine < info.width) return PcxStatus::NotPcx;
  } else if (info.bytesPerLine > kPlanarRowBytes) {
    return PcxStatus::TooLarge;
  }

  ColourRangeSink range{info.width};
  PcxWalkEnd walk = WalkPcxRuns(data, reader.fileSize, kPcxHeaderSize, info.height,
                                info.bytesPerLine, LinesPerRow(info), range);
  if (!walk.complete) return PcxStatus::ReadError;
  reader.dataEnd = walk.end;
  reader.sixteenColours = reader.kind == PcxKind::Indexed && range.highest < 16;
  return PcxStatus::Ok;
}

void WriteMapMask(pc::Vga& vga, uint8_t mask) {
  vga.Out(pc::vgareg::kSequencerIndex, pc::vgareg::kMapMask);
  vga.Out(pc::vgareg::kSequencerData, mask);
}

// Sixteen red, green, blue triples of 8 bits into the DAC entries that the attribute
// palette registers 0-15 select.
void SetSixteenColours(pc::Machine& machine, const uint8_t* rgb) {
  for (uint8_t i = 0; i < 16; ++i) {
    uint8_t dac = machine.video.ReadPaletteRegister(i);
    machine.video.SetDacRegister(dac, rgb[3 * i] / 4, rgb[3 * i + 1] / 4, rgb[3 * i + 2] / 4);
  }
}

// The 256-colour palette: the 768 bytes after the first 0Ch behind the picture data.
const uint8_t* FindPalette256(const uint8_t* data, const PcxReader& reader) {
  for (uint32_t p = reader.dataEnd; p < reader.fileSize; ++p) {
    if (data[p] != kPalette256Marker) continue;
    if (reader.fileSize - (p + 1) < kPalette256Size) return nullptr;
    return data + p + 1;
  }
  return nullptr;
}

// Decodes straight into the display: each plane line at the row's start, clipped to the
// display row so that long lines never run into the next row.
struct ScreenSink {
  pc::Vga& vga;
  uint16_t rowLength;
  bool multiPlane;
  bool writeMask;
  uint16_t rowStart = 0;
  uint8_t mask = 0x01;

  void Store(uint32_t linePosition, uint8_t value, uint8_t count) {
    for (uint32_t p = linePosition; p < linePosition + count && p < rowLength; ++p)
      vga.Write(uint16_t(rowStart + p), value);
  }
  void EndLine(bool rowComplete) {
    if (rowComplete) rowStart = uint16_t(rowStart + rowLength);
    if (!multiPlane) return;
    mask = rowComplete ? 0x01 : uint8_t(mask << 1);
    if (writeMask) WriteMapMask(vga, mask);
  }
};

// Decodes an eight-bit row into memory and spreads its colours over the four planes of
// mode 12h: bit k of each pixel's colour into plane k.
struct SpreadSink {
  pc::Vga& vga;
  uint16_t width;
  std::array<uint8_t, kMaxPcxWidth> pixels{};
  uint16_t row = 0;

  void Store(uint32_t linePosition, uint8_t value, uint8_t count) {
    for (uint32_t p = linePosition; p < linePosition + count && p < width; ++p) pixels[p] = value;
  }
  void EndLine(bool) {
    const uint16_t bytes = uint16_t((width + 7) / 8);
    for (uint8_t plane = 0; plane < 4; ++plane) {
      WriteMapMask(vga, uint8_t(1 << plane));
      for (uint16_t c = 0; c < bytes; ++c) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          uint32_t x = uint32_t(c) * 8 + bit;
          if (x < width && (pixels[x] >> plane) & 1) byte |= uint8_t(0x80 >> bit);
        }
        vga.Write(uint16_t(row * kPlanarRowBytes + c), byte);
      }
    }
    pixels.fill(0);
    ++row;
  }
};

}  // namespace

PcxStatus ReadPcxFile(pc::Machine& machine, PcxReader& reader, const char* name) {
  ReleaseBuffer(machine, reader);
  reader = PcxReader{};
  pc::DosResult<uint16_t> opened = machine.dos.Open(name, 0);
  if (!opened.ok()) return PcxStatus::CannotOpen;
  const uint16_t handle = opened.value;

  pc::DosResult<uint32_t> end = machine.dos.Seek(handle, 2, 0);
  pc::DosResult<uint32_t> start = machine.dos.Seek(handle, 0, 0);
  if (!end.ok() || !start.ok()) {
    machine.dos.Close(handle);
    return PcxStatus::ReadError;
  }
  const uint32_t paragraphs = end.value / 16 + 2;
  pc::AllocResult block = paragraphs > 0xFFFF ? pc::AllocResult{pc::doserr::kInsufficientMemory}
                                              : machine.dos.Allocate(uint16_t(paragraphs));
  if (!block.ok()) {
    machine.dos.Close(handle);
    return PcxStatus::NoMemory;
  }
  reader.bufferSegment = block.segment;

  // Reads of up to 65535 bytes, each continuing where the last ended, until one returns
  // nothing; never more than the block holds, whatever the file does meanwhile.
  const uint32_t capacity = paragraphs * 16;
  uint32_t filled = 0;
  while (filled < capacity) {
    uint16_t request = uint16_t(std::min(kMaxReadBytes, capacity - filled));
    pc::DosResult<uint16_t> read =
        machine.dos.Read(handle, machine.memory.At(block.segment, filled), request);
    if (!read.ok()) {
      machine.dos.Close(handle);
      ReleaseBuffer(machine, reader);
      return PcxStatus::ReadError;
    }
    if (read.value == 0) break;
    filled += read.value;
  }
  machine.dos.Close(handle);
  reader.fileSize = filled;

  PcxStatus status = CheckPicture(machine, reader);
  if (status != PcxStatus::Ok) ReleaseBuffer(machine, reader);
  return status;
}

ShowPcxResult ShowPcx(pc::Machine& machine, PcxReader& reader) {
  const PcxInfo& info = reader.info;
  const bool spread = reader.kind == PcxKind::Indexed && reader.sixteenColours;

  uint16_t rowLength = kPlanarRowBytes;
  if (info.bitsPerPixel < 8 || spread) {
    machine.video.SetMode(kMode12h);
  } else if (info.width > 320 || info.height > 200) {
    uint16_t answer = machine.video.VesaSetMode(kVesa640x400);
    if ((answer & 0xFF) != 0x4F) return {false, ShowPcxFailure::VesaUnsupported};
    if ((answer >> 8) != 0) return {false, ShowPcxFailure::VesaRefused};
    rowLength = kVesaRowBytes;
  } else {
    machine.video.SetMode(kMode13h);
    rowLength = kMode13hRowBytes;
  }

  const uint8_t* data = FileData(machine, reader);
  const uint8_t* palette256 =
      info.planes == 1 && info.bitsPerPixel == 8 ? FindPalette256(data, reader) : nullptr;
  if (spread) {
    SetSixteenColours(machine, palette256 ? palette256 : data + kHeaderPalette);
  } else if (info.planes != 1) {
    SetSixteenColours(machine, data + kHeaderPalette);
  }

  if (spread) {
    SpreadSink sink{machine.vga, info.width};
    WalkPcxRuns(data, reader.fileSize, kPcxHeaderSize, info.height, info.bytesPerLine, 1, sink);
  } else {
    ScreenSink sink{machine.vga, rowLength, info.planes != 1, info.bitsPerPixel != 8};
    sink.mask = info.planes == 1 ? 0x0F : 0x01;
    if (sink.writeMask) WriteMapMask(machine.vga, sink.mask);
    WalkPcxRuns(data, reader.fileSize, kPcxHeaderSize, info.height, info.bytesPerLine,
                LinesPerRow(info), sink);
    if (palette256) {
      for (int n = 0; n < 256; ++n) {
        machine.vga.Out(pc::vgareg::kDacWriteIndex, uint8_t(n));
        for (int c = 0; c < 3; ++c)
          machine.vga.Out(pc::vgareg::kDacData, uint8_t(palette256[3 * n + c] / 4));
      }
    }
  }
  // The planar decoders leave the map mask on one plane; every later routine expects all.
  if (machine.video.CurrentMode() == kMode12h) WriteMapMask(machine.vga, 0x0F);
  ReleaseBuffer(machine, reader);
  return {};
}

bool FitsPlanes(const PcxReader& reader) {
  return reader.kind != PcxKind::Indexed || reader.sixteenColours;
}

uint16_t PlaneBytesPerRow(const PcxReader& reader) {
  if (reader.kind == PcxKind::Indexed) return uint16_t((reader.info.width + 7) / 8);
  return reader.info.bytesPerLine;
}

}  // namespace conv
