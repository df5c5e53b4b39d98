// The PC stand-in's own hot path: composing a mode 12h frame for the window host, which
// happens up to 60 times a second while the program draws, and handing it to the window.
// A whole frame against what a typical change costs: a band of 32 rows composed and
// scaled into the window's pixels (what the host's software presentation does).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "hosts/realtime/frame_scaler.h"
#include "pc/machine.h"
#include "pc/vga/screen_image.h"

namespace {

constexpr int kBandTop = 200, kBandRows = 32;
// The channel order of a typical X11 window: 00RRGGBB.
constexpr pc::PixelLayout kWindowLayout{16, 8, 0, 24};

std::unique_ptr<pc::Machine> VariedScreen() {
  auto machine = std::make_unique<pc::Machine>();
  machine->video.SetMode(0x12);
  // Varied content, so no plane byte pattern dominates.
  uint32_t seed = 12345;
  for (uint32_t offset = 0; offset < 80 * 480; ++offset)
    for (int plane = 0; plane < 4; ++plane) {
      seed = seed * 1103515245u + 12345u;
      machine->vga.SetPlaneByte(plane, offset, uint8_t(seed >> 16));
    }
  return machine;
}

void BM_ComposeFrame(benchmark::State& state) {
  auto machine = VariedScreen();
  pc::ScreenImage image;
  for (auto _ : state) {
    pc::ComposeFrame(machine->vga, image);
    benchmark::DoNotOptimize(image.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

void BM_ComposeBand32(benchmark::State& state) {
  auto machine = VariedScreen();
  pc::ScreenImage image;
  pc::ComposeRows(machine->vga, image, 0, 479, kWindowLayout);
  for (auto _ : state) {
    pc::ComposeRows(machine->vga, image, kBandTop, kBandTop + kBandRows - 1, kWindowLayout);
    benchmark::DoNotOptimize(image.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeBand32)->Unit(benchmark::kMicrosecond);

// Compose and scale into the window's pixels at a whole multiple (the argument), for the
// whole frame or for the band only.
void ComposeAndScale(benchmark::State& state, bool band) {
  const int scale = int(state.range(0));
  auto machine = VariedScreen();
  const pc::ViewLayout layout = pc::LayoutView(640 * scale, 480 * scale, pc::ScalerChoice::Auto);
  pc::FrameScaler scaler;
  scaler.Configure(layout, 640, 480);
  std::vector<uint32_t> window(size_t(layout.outputWidth) * layout.outputHeight);
  pc::ScreenImage image;
  pc::ComposeRows(machine->vga, image, 0, 479, kWindowLayout);
  const pc::Rect rows = band ? pc::Rect{0, kBandTop, 640, kBandRows} : pc::Rect{0, 0, 640, 480};
  const pc::Rect area = scaler.OutputRectFor(rows);
  for (auto _ : state) {
    pc::ComposeRows(machine->vga, image, rows.y, rows.y + rows.h - 1, kWindowLayout);
    scaler.Draw(image, window.data(), layout.outputWidth, area);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
}

void BM_ComposeAndScaleFrame(benchmark::State& state) {
  ComposeAndScale(state, false);
}
BENCHMARK(BM_ComposeAndScaleFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_ComposeAndScaleBand32(benchmark::State& state) {
  ComposeAndScale(state, true);
}
BENCHMARK(BM_ComposeAndScaleBand32)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The sharp scaler on a laptop screen in full screen (1366 x 768), the band only.
void BM_ComposeAndScaleBand32Sharp(benchmark::State& state) {
  auto machine = VariedScreen();
  const pc::ViewLayout layout = pc::LayoutView(1366, 768, pc::ScalerChoice::Sharp);
  pc::FrameScaler scaler;
  scaler.Configure(layout, 640, 480);
  std::vector<uint32_t> window(size_t(layout.outputWidth) * layout.outputHeight);
  pc::ScreenImage image;
  pc::ComposeRows(machine->vga, image, 0, 479, kWindowLayout);
  const pc::Rect area = scaler.OutputRectFor(pc::Rect{0, kBandTop, 640, kBandRows});
  for (auto _ : state) {
    pc::ComposeRows(machine->vga, image, kBandTop, kBandTop + kBandRows - 1, kWindowLayout);
    scaler.Draw(image, window.data(), layout.outputWidth, area);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeAndScaleBand32Sharp)->Unit(benchmark::kMicrosecond);

}  // namespace
