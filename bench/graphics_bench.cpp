// Hot paths of the graphics library on the adapter model: the editor's view redraw and
// checkpoint, a full-screen rubber-band box and a long line. Every video access goes
// through the model, so these measure the model as much as the library.
#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/context.h"
#include "graphics/plane_buffers.h"
#include "graphics/primitives.h"
#include "pc/machine.h"

namespace {

struct Bench {
  Bench() : machine(std::make_unique<pc::Machine>()), g(*machine) {
    machine->video.SetMode(0x12);
    graphics::PlaneTable table;
    for (int entry = 0; entry < 4; ++entry) table.segment[entry] = uint16_t(0x2000 + 0x960 * entry);
    graphics::SetPlaneTable(g, table, 80, 80);
    for (int plane = 0; plane < 4; ++plane) {
      uint8_t* block = graphics::PlaneBlock(g, plane);
      for (int i = 0; i < 38400; ++i) block[i] = uint8_t(i * 7 + plane);
    }
  }
  std::unique_ptr<pc::Machine> machine;
  graphics::Graphics g;
};

// The editor's drawing area: byte columns 7..79, rows 0..423, view origin (0, 0).
void BM_RestoreDrawingArea(benchmark::State& state) {
  Bench b;
  for (auto _ : state) graphics::RestoreBlock(b.g, 7, 0, 72, 423, 0, 0);
  state.SetBytesProcessed(int64_t(state.iterations()) * 4 * 73 * 424);
}
BENCHMARK(BM_RestoreDrawingArea);

void BM_SaveDrawingArea(benchmark::State& state) {
  Bench b;
  graphics::RestoreBlock(b.g, 0, 0, 79, 479, 0, 0);
  for (auto _ : state) graphics::SaveBlock(b.g, 7, 0, 72, 423, 0, 0);
  state.SetBytesProcessed(int64_t(state.iterations()) * 4 * 73 * 424);
}
BENCHMARK(BM_SaveDrawingArea);

void BM_DrawBoxFullScreenXor(benchmark::State& state) {
  Bench b;
  graphics::ShapeParams& s = b.g.shape;
  s.boxX1 = 0;
  s.boxY1 = 0;
  s.boxX2 = 639;
  s.boxY2 = 479;
  s.lineColor = 15;
  s.fillColor = 7;
  s.shadeColor = 0;
  s.rasterOp = graphics::kXor;
  for (auto _ : state) graphics::DrawBox(b.g);
}
BENCHMARK(BM_DrawBoxFullScreenXor);

void BM_DrawLineDiagonal(benchmark::State& state) {
  Bench b;
  graphics::ShapeParams& s = b.g.shape;
  s.lineColor = 14;
  s.rasterOp = graphics::kReplace;
  for (auto _ : state) {
    s.lineX1 = 0;
    s.lineY1 = 0;
    s.lineX2 = 639;
    s.lineY2 = 479;
    graphics::DrawLine(b.g);
  }
}
BENCHMARK(BM_DrawLineDiagonal);

}  // namespace
