// Whole picture loads and saves, as the paint program does them, from and to a file that
// stays in the page cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/critical_error.h"
#include "files/file_state.h"
#include "files/ilbm_header.h"
#include "files/ilbm_reader.h"
#include "files/ilbm_writer.h"
#include "graphics/context.h"
#include "pc/machine.h"
#include "tests/support/scratch_drive.h"
#include "ui/input.h"

namespace {

namespace fs = std::filesystem;

// Mode 12h, drive C: on a folder of its own, the four plane buffers from DOS.
struct Bench {
  // Shrinks the program's own block to 4500 paragraphs so DOS has room for four 2400-paragraph
  // buffers of 38,400 bytes (80 x 480) each, filled with a pattern that differs by plane.
  Bench() : drive("files_bench"), folder(drive.path()), machine(drive.NewMachine()) {
    machine->video.SetMode(0x12);
    machine->dos.Resize(machine->dos.PspSegment(), 4500);
    for (int entry = 0; entry < 4; ++entry) {
      table.segment[entry] = machine->dos.Allocate(2400).segment;
      uint8_t* block = machine->memory.At(table.segment[entry]);
      for (int i = 0; i < 38400; ++i) block[i] = uint8_t(i * 7 + entry);
    }
    graphics = std::make_unique<graphics::Graphics>(*machine);
    input = std::make_unique<ui::Input>(*graphics);
    // Loads go into these four buffers, 80 bytes a row and 480 rows.
    files::SetLoadTarget(state.loadTarget, table, 80, 480);
    // Installed last, once input and state exist, since the handler is built on both.
    criticalHandler =
        files::InstallCriticalHandler(*machine, files::MakeCriticalErrorHandler(*input, state));
  }

  // Declared in this order because the constructor builds each member from the one before: machine
  // from drive, graphics from machine, input from graphics; destruction runs the other way.
  pvtest::ScratchDrive drive;
  fs::path folder;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<graphics::Graphics> graphics;
  std::unique_ptr<ui::Input> input;
  graphics::PlaneTable table{};
  files::FileState state;
  pc::CriticalRegistration criticalHandler;
};

void BM_LoadIlbm640x480(benchmark::State& run) {
  Bench bench;
  // The saved-file header template, then patterned bytes up to a saved file's full size.
  std::vector<uint8_t> file(files::kIlbmHeaderTemplate.begin(), files::kIlbmHeaderTemplate.end());
  file.resize(files::kSavedFileBytes);
  for (size_t i = files::kIlbmHeaderBytes; i < file.size(); ++i) file[i] = uint8_t(i * 13);
  std::ofstream(bench.folder / "PIC.LBM", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  // The same file is read each iteration, from the page cache after the first.
  for (auto _ : run) {
    files::LoadResult result =
        files::LoadIlbm(*bench.machine, bench.state.loadTarget, bench.state.pictureSize, "PIC.LBM");
    if (!result.ok()) run.SkipWithError("load refused");
    benchmark::DoNotOptimize(result);
  }
  // Counts the whole file, header included.
  run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_LoadIlbm640x480)->Unit(benchmark::kMicrosecond);

void BM_SavePicture(benchmark::State& run) {
  Bench bench;
  // Each iteration saves over the same PIC.LBM; the size is checked once after the loop.
  std::strcpy(bench.state.fileNameBuffer.data(), "PIC.LBM");
  for (auto _ : run) {
    files::SavePicture(*bench.input, bench.state);
  }
  if (fs::file_size(bench.folder / "PIC.LBM") != files::kSavedFileBytes) {
    run.SkipWithError("the saved file is not whole");
  }
  run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(files::kSavedFileBytes));
}
BENCHMARK(BM_SavePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
