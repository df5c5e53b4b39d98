/*
 * Checks and maps an ILBM file held in memory. CheckIlbmHeader tests the tags, the lengths and the
 * BMHD fields against the limits, and returns the sizes and chunk bounds. ParseIlbm runs it on the
 * first kHeaderBytes, then walks the chunks from firstChunk to formEnd, keeping spans of the first
 * CMAP and BODY, and refuses a BODY shorter than the rows need.
 */
#include "files/ilbm_format.h"

#include <algorithm>
#include <cstring>

#include "pc/core/byte_order.h"

namespace files {
namespace {

constexpr uint8_t kMaskingHasMaskPlane = 1;
constexpr size_t kColors = 16;
constexpr uint32_t kChunkHeaderBytes = 8;

bool TagIs(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

pc::Failure<IlbmRefusal> Refuse(IlbmRefusal refusal) {
  return {refusal};
}

}  // namespace

pc::Result<IlbmHeaderFields, IlbmRefusal> CheckIlbmHeader(std::span<const uint8_t> start,
                                                          uint64_t fileBytes, IlbmLimits limits) {
  using namespace ilbm;
  const uint8_t* d = start.data();
  // Each test makes sure of the bytes the next one reads; after the BMHD length test
  // the form, and so the file, holds all kHeaderBytes.
  if (fileBytes < kBmhdTag || start.size() < kBmhdTag || !TagIs(d + kFormTag, "FORM") ||
      !TagIs(d + kFormType, "ILBM"))
    return Refuse(IlbmRefusal::NotIlbm);
  // The form's own length bounds the walk; a form longer than the file is a cut file.
  uint64_t formEnd = kFormType + uint64_t(pc::ReadBe32(d + kFormLength));
  if (formEnd > fileBytes) return Refuse(IlbmRefusal::NotIlbm);
  if (formEnd < kWidth || start.size() < kWidth || !TagIs(d + kBmhdTag, "BMHD"))
    return Refuse(IlbmRefusal::NotIlbm);
  uint32_t bmhdLength = pc::ReadBe32(d + kBmhdLength);
  // BMHD must hold at least the 20 known bytes and fit between kWidth and the form's end.
  if (bmhdLength < kBmhdBytes || bmhdLength > formEnd - kWidth || start.size() < kHeaderBytes)
    return Refuse(IlbmRefusal::NotIlbm);

  if (d[kCompression] != 0) return Refuse(IlbmRefusal::Compressed);
  if (d[kPlanes] != 4) return Refuse(IlbmRefusal::NotSixteenColours);
  uint16_t width = pc::ReadBe16(d + kWidth);
  uint16_t height = pc::ReadBe16(d + kHeight);
  // Width 640 gives 80 bytes per row, which the default limit takes; width 641 gives 81 and is
  // TooBig.
  uint16_t bytesPerRow = uint16_t((uint32_t(width) + 7) / 8);
  if (bytesPerRow > limits.rowBytes || height > limits.rows) return Refuse(IlbmRefusal::TooBig);

  IlbmHeaderFields header;
  header.size = {width, height, bytesPerRow};
  // File rows are padded to whole 16-bit words: width 20 gives bytesPerRow 3 but fileRowBytes 4.
  header.fileRowBytes = uint16_t(((uint32_t(width) + 15) / 16) * 2);
  header.planesPerRow = d[kMasking] == kMaskingHasMaskPlane ? 5 : 4;
  header.formEnd = formEnd;
  // Chunks are padded to an even length: BMHD of 20 puts the next chunk at 40 (the saved CMAP),
  // and one of 21 puts it at 42.
  header.firstChunk = kWidth + uint64_t(bmhdLength) + (bmhdLength & 1);
  return header;
}

pc::Result<IlbmLayout, IlbmRefusal> ParseIlbm(std::span<const uint8_t> file, IlbmLimits limits) {
  auto checked = CheckIlbmHeader(file.first(std::min<size_t>(file.size(), ilbm::kHeaderBytes)),
                                 file.size(), limits);
  if (!checked.ok()) return checked.failure();

  IlbmLayout layout;
  layout.header = checked.value();
  const uint64_t formEnd = layout.header.formEnd;
  const uint8_t* d = file.data();
  std::span<const uint8_t> body;
  bool haveColorMap = false, haveBody = false;
  uint64_t position = layout.header.firstChunk;
  // A chunk needs its full 8-byte header inside the form; a shorter tail is ignored.
  while (position + kChunkHeaderBytes <= formEnd) {
    const uint8_t* chunk = d + position;
    uint64_t dataStart = position + kChunkHeaderBytes;
    uint32_t chunkLength = pc::ReadBe32(chunk + 4);
    // Compared as a difference, which cannot wrap, because the loop keeps dataStart at or below
    // formEnd.
    if (chunkLength > formEnd - dataStart) return Refuse(IlbmRefusal::NotIlbm);
    std::span<const uint8_t> data = file.subspan(size_t(dataStart), chunkLength);
    if (TagIs(chunk, "CMAP") && !haveColorMap) {
      haveColorMap = true;
      // Whole entries only, at most 16: 48 bytes give 16 entries, 10 bytes give 3 (9 bytes), 60
      // bytes are cut to 48.
      layout.colorMap = data.first(std::min<size_t>(kColors, chunkLength / 3) * 3);
    } else if (TagIs(chunk, "BODY") && !haveBody) {
      haveBody = true;
      body = data;
    }
    position = dataStart + chunkLength + (chunkLength & 1);
  }

  const IlbmHeaderFields& h = layout.header;
  // A saved picture needs 480 * 4 * 80 = 153600 bytes, exactly its BODY length.
  uint64_t needed = uint64_t(h.size.height) * h.planesPerRow * h.fileRowBytes;
  // A zero width or height needs no BODY; a longer BODY is cut to what is needed.
  if (needed > 0 && (!haveBody || body.size() < needed)) return Refuse(IlbmRefusal::NotIlbm);
  layout.body = body.first(size_t(needed));
  return layout;
}

}  // namespace files
