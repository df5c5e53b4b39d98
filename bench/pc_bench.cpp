// The PC stand-in's own hot path: composing a mode 12h frame for the window host,
// which happens up to 60 times a second while the program draws.
#include <benchmark/benchmark.h>

#include <memory>

#include "pc/core/machine.h"
#include "pc/vga/screen_image.h"

namespace {

void BM_ComposeFrame(benchmark::State& state) {
  auto machine = std::make_unique<pc::Machine>();
  machine->video.SetMode(0x12);
  // Varied content, so no plane byte pattern dominates.
  uint32_t seed = 12345;
  for (uint32_t offset = 0; offset < 80 * 480; ++offset)
    for (int plane = 0; plane < 4; ++plane) {
      seed = seed * 1103515245u + 12345u;
      machine->vga.SetPlaneByte(plane, offset, uint8_t(seed >> 16));
    }
  pc::ScreenImage image;
  for (auto _ : state) {
    pc::ComposeFrame(machine->vga, image);
    benchmark::DoNotOptimize(image.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
