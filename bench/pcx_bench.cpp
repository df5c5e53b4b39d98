// The converter's PCX path on a 640 x 480 four-plane picture in memory: decoding the
// runs once into plane lines, and showing the lines on the adapter model.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "converter/pcx_format.h"
#include "converter/pcx_reader.h"
#include "pc/machine.h"

namespace {

// Bands, circles and a fine checker patch: long runs and short ones, as drawings have.
uint8_t Pixel(int x, int y) {
  if (x > 500 && y > 380) return uint8_t((x ^ y) & 1 ? 15 : 0);
  int dx = x - 320, dy = y - 240;
  return uint8_t(((dx * dx + dy * dy) / 900 + y / 60) & 15);
}

void EncodeLine(const std::vector<uint8_t>& line, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < line.size();) {
    size_t run = 1;
    while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
    if (run > 1 || line[i] >= 0xC0) out.push_back(uint8_t(0xC0 | run));
    out.push_back(line[i]);
    i += run;
  }
}

std::vector<uint8_t> PlanarPicture() {
  std::vector<uint8_t> file(128, 0);
  file[0] = 0x0A;
  file[1] = 5;
  file[2] = 1;
  file[3] = 1;
  file[8] = 0x7F;  // Xmax 639
  file[9] = 0x02;
  file[10] = 0xDF;  // Ymax 479
  file[11] = 0x01;
  file[65] = 4;
  file[66] = 80;
  for (int y = 0; y < 480; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      std::vector<uint8_t> line(80, 0);
      for (int x = 0; x < 640; ++x)
        if ((Pixel(x, y) >> plane) & 1) line[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      EncodeLine(line, file);
    }
  }
  return file;
}

void BM_DecodePcx640x480(benchmark::State& state) {
  const std::vector<uint8_t> file = PlanarPicture();
  for (auto _ : state) {
    auto picture = converter::DecodePcx(file);
    if (!picture.ok()) state.SkipWithError("refused");
    benchmark::DoNotOptimize(picture);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_DecodePcx640x480)->Unit(benchmark::kMicrosecond);

void BM_ShowPcx640x480(benchmark::State& state) {
  const std::vector<uint8_t> file = PlanarPicture();
  auto picture = converter::DecodePcx(file);
  pc::Machine machine;
  for (auto _ : state) {
    if (!converter::ShowPcxPicture(machine, picture.value()).ok()) state.SkipWithError("not shown");
  }
}
BENCHMARK(BM_ShowPcx640x480)->Unit(benchmark::kMicrosecond);

}  // namespace
