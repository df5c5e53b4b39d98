// DOS file writes as the converter makes them: one write per output line into a file
// that stays in the page cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/support/scratch_drive.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 1925;          // a 640 x 480 picture's assembler text
constexpr uint16_t kLineBytes = 324;  // about 622,000 bytes in all

// The scratch drive, with or without a size limit on C:.
struct Drive : pvtest::ScratchDrive {
  Drive() : ScratchDrive("dos_bench") {}
  pc::MachineSettings Settings(std::optional<uint64_t> sizeLimit) const {
    pc::MachineSettings settings = ScratchDrive::Settings();
    settings.drives[0].sizeLimit = sizeLimit;
    return settings;
  }
};

// Create, one write per line, close. Argument 1: the drive has a size limit.
void BM_DosWriteLines(benchmark::State& state) {
  Drive drive;
  std::optional<uint64_t> limit;
  if (state.range(0)) limit = uint64_t(1) << 30;
  auto machine = std::make_unique<pc::Machine>(drive.Settings(limit));
  std::vector<uint8_t> line(kLineBytes, 'x');
  for (auto _ : state) {
    auto created = machine->dos.Create("OUT.ASM", 0);
    for (int i = 0; i < kLines; ++i) machine->dos.Write(created.value, line.data(), kLineBytes);
    machine->dos.Close(created.value);
  }
  if (fs::file_size(drive / "OUT.ASM") != uint64_t(kLines) * kLineBytes) {
    state.SkipWithError("the file is not whole");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kLines * kLineBytes);
}
BENCHMARK(BM_DosWriteLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first open of a file after a mount, in a folder that holds Arg other files: the
// folder's names are read once, and each costs little.
void BM_FirstOpenAmongFiles(benchmark::State& state) {
  pvtest::ScratchDrive drive("dos_bench_open");
  for (int i = 0; i < state.range(0); ++i) {
    std::ofstream(drive / ("other file number " + std::to_string(i) + ".txt")) << "x";
  }
  std::ofstream(drive / "PICTURE.PCX") << "picture";
  pc::Machine machine(drive.Settings());
  for (auto _ : state) {
    machine.dos.Mount(drive.Mount('C'));
    auto opened = machine.dos.Open("C:\\PICTURE.PCX", 0);
    if (!opened.ok()) state.SkipWithError("not found");
    machine.dos.Close(opened.value);
  }
}
BENCHMARK(BM_FirstOpenAmongFiles)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
