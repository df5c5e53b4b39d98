#pragma once
// A machine in mode 12h with drive C: on a scratch folder, the paint program's
// four plane buffers taken from DOS, and helpers to make ILBM files byte by byte and to
// read back what a load left in the buffers and the DAC.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/file_state.h"
#include "files/ilbm_reader.h"
#include "graphics/context.h"
#include "pc/machine.h"
#include "tests/support/scratch_drive.h"

namespace files::testing {

namespace fs = std::filesystem;

using pvtest::Mount;
using pvtest::ScratchDrive;

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// An IFF form built chunk by chunk; odd chunks get their pad byte, the form its length.
class FormBuilder {
 public:
  FormBuilder& Chunk(const char* tag, const std::vector<uint8_t>& data) {
    bytes_.insert(bytes_.end(), tag, tag + 4);
    Be32(uint32_t(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    if (data.size() & 1) bytes_.push_back(0);
    return *this;
  }
  // Appended as they are: for cut or malformed files.
  FormBuilder& Raw(const std::vector<uint8_t>& data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }
  std::vector<uint8_t> Bytes(const char* type = "ILBM") const {
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M'};
    uint32_t length = uint32_t(bytes_.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(length >> shift));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), bytes_.begin(), bytes_.end());
    return out;
  }

 private:
  void Be32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(uint8_t(v >> shift));
  }
  std::vector<uint8_t> bytes_;
};

struct BmhdFields {
  uint16_t width = 0, height = 0;
  uint8_t planes = 4, masking = 0, compression = 0;
};

inline std::vector<uint8_t> Bmhd(const BmhdFields& f) {
  return {uint8_t(f.width >> 8),
          uint8_t(f.width),
          uint8_t(f.height >> 8),
          uint8_t(f.height),
          0,
          0,
          0,
          0,
          f.planes,
          f.masking,
          f.compression,
          0,
          0,
          0,
          10,
          11,
          uint8_t(f.width >> 8),
          uint8_t(f.width),
          uint8_t(f.height >> 8),
          uint8_t(f.height)};
}

using PixelFunction = std::function<uint8_t(int x, int y)>;

// A colour that depends on the place, so that shifted or swapped rows show.
inline uint8_t PatternPixel(int x, int y) {
  return uint8_t((x * 7 + y * 3 + (x >> 3)) & 15);
}

// Uncompressed BODY data: rows of planes 0..3 (and a mask plane of ones when masked),
// each padded to an even byte count.
inline std::vector<uint8_t> Body(int width, int height, const PixelFunction& pixel,
                                 bool maskPlane = false) {
  int rowBytes = ((width + 15) / 16) * 2;
  std::vector<uint8_t> body;
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < (maskPlane ? 5 : 4); ++plane) {
      std::vector<uint8_t> row(size_t(rowBytes), 0);
      for (int x = 0; x < width; ++x) {
        bool set = plane == 4 ? true : ((pixel(x, y) >> plane) & 1) != 0;
        if (set) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      }
      body.insert(body.end(), row.begin(), row.end());
    }
  }
  return body;
}

// Sixteen colours whose 8-bit values are not multiples of 4, so that the shift shows.
inline std::vector<uint8_t> ColorMap(int entries) {
  std::vector<uint8_t> map;
  for (int i = 0; i < entries; ++i) {
    map.push_back(uint8_t(255 - i * 13));
    map.push_back(uint8_t(3 + i * 16));
    map.push_back(uint8_t((i * 77) & 255));
  }
  return map;
}

// The refusal of a load, or nothing when it succeeded.
inline std::optional<LoadStatus> RefusalOf(const LoadResult& result) {
  if (result.ok()) return std::nullopt;
  return result.error();
}

// Plane buffers of 80 x rows bytes each, taken from DOS like the paint program does.
class MachineTest : public ::testing::Test {
 protected:
  // Drive C: is the temporary folder unless the settings mount C: themselves.
  explicit MachineTest(uint16_t rows = 480, pc::MachineSettings settings = {}) : rows_(rows) {
    bool hasC = false;
    for (const pc::DriveMount& mount : settings.drives) hasC = hasC || mount.letter == 'C';
    if (!hasC) settings.drives.push_back(folder_.Mount('C'));
    machine_ = std::make_unique<pc::Machine>(settings);
    machine_->video.SetMode(0x12);
    // DOS gives a program all memory at start; keep 72,000 bytes as the paint program does.
    machine_->dos.Resize(machine_->dos.PspSegment(), 4500);
    uint16_t paragraphs = uint16_t(80u * rows / 16);
    for (int entry = 0; entry < 4; ++entry) {
      pc::AllocResult block = machine_->dos.Allocate(paragraphs);
      EXPECT_TRUE(block.ok());
      table_.segment[entry] = block.segment;
      table_.offset[entry] = 0;
    }
    SetLoadTarget(target_, table_, 80, rows);
  }

  pc::Machine& machine() { return *machine_; }
  const fs::path& folder() const { return folder_.path(); }

  uint8_t* Plane(int plane) { return machine_->memory.At(table_.segment[3 - plane]); }
  uint32_t BufferBytes() const { return 80u * rows_; }

  // Colour index of a pixel of the picture in the buffers.
  uint8_t BufferPixel(int x, int y) {
    uint8_t color = 0;
    for (int plane = 0; plane < 4; ++plane) {
      if (Plane(plane)[y * 80 + x / 8] & (0x80 >> (x % 8))) color |= uint8_t(1 << plane);
    }
    return color;
  }

  void FillBuffers(uint8_t value) {
    for (int plane = 0; plane < 4; ++plane) std::fill_n(Plane(plane), BufferBytes(), value);
  }

  std::vector<uint8_t> BufferSnapshot() {
    std::vector<uint8_t> bytes;
    for (int plane = 0; plane < 4; ++plane)
      bytes.insert(bytes.end(), Plane(plane), Plane(plane) + BufferBytes());
    return bytes;
  }

  // The colour that colour index i shows: the DAC register its palette register selects.
  pc::DacColor Color(int i) {
    return machine_->video.ReadDacRegister(machine_->video.ReadPaletteRegister(uint8_t(i)));
  }

  std::array<pc::DacColor, 16> Colors() {
    std::array<pc::DacColor, 16> colors;
    for (int i = 0; i < 16; ++i) colors[size_t(i)] = Color(i);
    return colors;
  }

  // The largest block DOS would give now: unchanged after a load means no block leaked.
  uint16_t LargestFreeBlock() { return machine_->dos.Allocate(0xFFFF).largest; }

  LoadResult Load(const std::string& name, ClearFirst clear = {}) {
    return LoadIlbm(*machine_, target_, size_, name.c_str(), clear);
  }

  ScratchDrive folder_;
  std::unique_ptr<pc::Machine> machine_;
  uint16_t rows_;
  graphics::PlaneTable table_{};
  PictureSize size_{};
  LoadTarget target_{};
};

}  // namespace files::testing
