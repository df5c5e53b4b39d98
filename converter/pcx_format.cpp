#include "converter/pcx_format.h"

#include <algorithm>
#include <cstring>

#include "pc/core/byte_order.h"

namespace converter {
namespace {

constexpr uint8_t kPcxManufacturer = 0x0A;
constexpr uint8_t kRunLengthEncoding = 1;
constexpr uint8_t kPalette256Marker = 0x0C;
constexpr uint16_t kPlanarRowBytes = 80;  // a line of one bit per pixel fills mode 12h's row
constexpr uint32_t kRunRoom = 64;         // more than the longest run

pc::Failure<PcxRefusal> Refuse(PcxRefusal refusal) {
  return {refusal};
}

uint16_t Word(std::span<const uint8_t> file, uint32_t offset) {
  return pc::ReadLe16(file.data() + offset);
}

// Keeps every plane line from position 0 (so the bytes of a line are contiguous), cut at
// the widest display row, and the highest colour inside the picture's width. Its state
// is its own (not the picture's), so that it stays in registers while the walk stores.
struct LineSink {
  uint8_t* out;
  const uint8_t* start;
  std::vector<uint32_t>& lineEnds;
  uint16_t width;
  uint8_t highest = 0;

  // Fills a whole run's room from `out` on (the buffer has that to spare), then moves on
  // by what the line keeps: no branch on the count.
  void Store(uint32_t linePosition, uint8_t value, uint8_t count) {
    const bool inside = count != 0 && linePosition < width;
    highest = inside && value > highest ? value : highest;
    std::memset(out, value, kRunRoom);
    out +=
        std::min(linePosition + count, kMaxPcxLineBytes) - std::min(linePosition, kMaxPcxLineBytes);
  }
  void EndLine(bool) { lineEnds.push_back(uint32_t(out - start)); }
};

}  // namespace

pc::Result<PcxHeader, PcxRefusal> CheckPcxHeader(std::span<const uint8_t> file) {
  using namespace pcx;
  if (file.size() < kHeaderBytes) return Refuse(PcxRefusal::NotPcx);
  if (file[kManufacturer] != kPcxManufacturer || file[kEncoding] != kRunLengthEncoding ||
      file[kReserved] != 0)
    return Refuse(PcxRefusal::NotPcx);

  PcxHeader header;
  PcxInfo& info = header.info;
  info.width = uint16_t(Word(file, kXmax) - Word(file, kXmin) + 1);
  info.height = uint16_t(Word(file, kYmax) - Word(file, kYmin) + 1);
  info.bytesPerLine = Word(file, kBytesPerLine);
  info.planes = file[kPlanes];
  info.bitsPerPixel = file[kBitsPerPixel];
  if (info.width == 0 || info.height == 0 || info.bytesPerLine == 0)
    return Refuse(PcxRefusal::NotPcx);

  if (info.bitsPerPixel == 1 && info.planes == 1) {
    header.kind = PcxKind::Monochrome;
  } else if (info.bitsPerPixel == 1 && info.planes == 4) {
    header.kind = PcxKind::Planar;
  } else if (info.bitsPerPixel == 8 && info.planes == 1) {
    header.kind = PcxKind::Indexed;
  } else {
    return Refuse(PcxRefusal::UnsupportedColors);
  }
  if (info.width > kMaxPcxWidth || info.height > kMaxPcxHeight) return Refuse(PcxRefusal::TooLarge);
  if (header.kind == PcxKind::Indexed) {
    if (info.bytesPerLine < info.width) return Refuse(PcxRefusal::NotPcx);
  } else if (info.bytesPerLine > kPlanarRowBytes) {
    return Refuse(PcxRefusal::TooLarge);
  }
  return header;
}

pc::Result<PcxPicture, PcxRefusal> DecodePcx(std::span<const uint8_t> file) {
  auto header = CheckPcxHeader(file);
  if (!header.ok()) return Refuse(header.error());

  PcxPicture picture;
  picture.header = header.value();
  const PcxInfo& info = picture.header.info;
  const int linesPerRow = picture.header.LinesPerRow();
  const size_t lines = size_t(info.height) * size_t(linesPerRow);
  // A line holds at most its bytes and the rest of a run that started before its end.
  const size_t lineRoom = std::min<size_t>(size_t(info.bytesPerLine) + 62, kMaxPcxLineBytes);
  picture.lineEnds.reserve(lines);
  // Uninitialised: the walk writes each byte before anything reads it. (Not
  // make_unique_for_overwrite: the browser build's C++ library does not have it yet.)
  picture.lineBytes.reset(new uint8_t[lines * lineRoom + kRunRoom]);

  LineSink sink{picture.lineBytes.get(), picture.lineBytes.get(), picture.lineEnds, info.width};
  PcxWalkEnd walk =
      WalkPcxRuns(file, pcx::kHeaderBytes, info.height, info.bytesPerLine, linesPerRow, sink);
  if (!walk.complete) return Refuse(PcxRefusal::DataEndsEarly);
  picture.dataEnd = walk.end;
  picture.highestColor = sink.highest;

  std::copy_n(file.begin() + pcx::kHeaderPalette, pcx::kHeaderPaletteBytes,
              picture.headerPalette.begin());
  if (picture.header.kind == PcxKind::Indexed) {
    auto rest = file.subspan(walk.end);
    auto marker = std::find(rest.begin(), rest.end(), kPalette256Marker);
    if (marker != rest.end() && size_t(rest.end() - marker) > pcx::kPalette256Bytes)
      picture.palette256.assign(marker + 1, marker + 1 + pcx::kPalette256Bytes);
  }
  return picture;
}

}  // namespace converter
