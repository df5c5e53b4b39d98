#pragma once
// A picture file as the tests read it back: its bytes, and the colour of one pixel of an
// uncompressed 640 x 480 file the writer made (a BODY of 480 rows, each row plane 0 to 3
// of 80 bytes).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/ilbm_header.h"

namespace paint::testing {

inline std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline uint8_t FilePixel(const std::vector<uint8_t>& file, int x, int y) {
  uint8_t color = 0;
  for (int plane = 0; plane < 4; ++plane) {
    const size_t at = size_t(files::kIlbmHeaderBytes) + size_t((y * 4 + plane) * 80 + x / 8);
    if (file.at(at) & (0x80 >> (x % 8))) color = uint8_t(color | (1 << plane));
  }
  return color;
}

}  // namespace paint::testing
