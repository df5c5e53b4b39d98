#include "converter/png_format.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace converter {
namespace {

// The file's bytes as libpng reads them; past the end is an error, as for a cut file.
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->at) png_error(png, "the data ends early");
  std::memcpy(out, reader->data + reader->at, count);
  reader->at += count;
}

// libpng's own handlers print to standard error; the converter says it in its window.
void OnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// What libpng reads into: the indices row after row, up to 640 x 480, and the colours.
struct Decoded {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kMaxPcxWidth) * kMaxPcxHeight);
  std::array<uint8_t, 48> colors{};  // red, green, blue of entries 0-15, 8 bits
};

// libpng reports errors by a long jump back into this function, so nothing between the
// setjmp and the jumps (here or in the callbacks) has a destructor to skip: the buffers
// belong to the caller, the locals are plain values set before the setjmp.
bool ReadPalettePng(std::span<const uint8_t> file, Decoded& out, PngRefusal& refusal) {
  refusal.kind = PngRefusalKind::Damaged;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryReader reader{file.data(), file.size(), 0};
  png_bytep rows[kMaxPcxHeight];
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadBytes);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  refusal.width = width;
  refusal.height = height;
  refusal.bitDepth = uint8_t(bitDepth);
  refusal.alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
  if (colorType != PNG_COLOR_TYPE_PALETTE) {
    refusal.kind =
        (colorType & PNG_COLOR_MASK_COLOR) ? PngRefusalKind::TrueColour : PngRefusalKind::Grey;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (width > kMaxPcxWidth || height > kMaxPcxHeight) {
    refusal.kind = PngRefusalKind::TooLarge;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // 1, 2 and 4 bits come out as one byte per pixel, the index unchanged; interlaced
  // pictures are put together in the rows.
  png_set_packing(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != width) png_error(png, "not one byte per pixel");
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.pixels.data() + size_t(y) * width;
  png_read_image(png, rows);
  png_colorp palette = nullptr;
  int entries = 0;
  png_get_PLTE(png, info, &palette, &entries);
  for (int i = 0; i < std::min(entries, 16); ++i) {
    out.colors[size_t(3 * i)] = palette[i].red;
    out.colors[size_t(3 * i + 1)] = palette[i].green;
    out.colors[size_t(3 * i + 2)] = palette[i].blue;
  }
  out.width = width;
  out.height = height;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

pc::Result<PcxPicture, PngRefusal> DecodePng(std::span<const uint8_t> file) {
  PngRefusal refusal;
  if (!HasPngSignature(file)) return pc::Failure{refusal};
  Decoded decoded;
  if (!ReadPalettePng(file, decoded, refusal)) return pc::Failure{refusal};
  const size_t count = size_t(decoded.width) * decoded.height;
  if (count == 0) {
    refusal.kind = PngRefusalKind::Damaged;
    return pc::Failure{refusal};
  }
  const uint8_t highest =
      *std::max_element(decoded.pixels.begin(), decoded.pixels.begin() + long(count));
  if (highest > 15) {
    refusal.kind = PngRefusalKind::TooManyColors;
    refusal.highestColor = highest;
    return pc::Failure{refusal};
  }

  PcxPicture picture;
  PcxInfo& info = picture.header.info;
  info.width = uint16_t(decoded.width);
  info.height = uint16_t(decoded.height);
  info.bytesPerLine = uint16_t(decoded.width);
  info.planes = 1;
  info.bitsPerPixel = 8;
  picture.header.kind = PcxKind::Indexed;
  picture.dataEnd = uint32_t(file.size());
  picture.highestColor = highest;
  picture.lineBytes = std::make_unique<uint8_t[]>(count);
  std::copy_n(decoded.pixels.begin(), count, picture.lineBytes.get());
  for (uint32_t row = 1; row <= decoded.height; ++row)
    picture.lineEnds.push_back(row * decoded.width);
  picture.palette256.assign(pcx::kPalette256Bytes, 0);
  std::copy(decoded.colors.begin(), decoded.colors.end(), picture.palette256.begin());
  return picture;
}

}  // namespace converter
