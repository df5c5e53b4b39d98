// The ILBM reader on arbitrary bytes. Each input is written as a file on the fuzzing
// machine's drive C: and loaded into buffers of 480 or 500 rows; besides what the
// sanitizers catch, a load must hand back its memory block and leave the colours and
// buffers alone when it refuses the file.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "files/ilbm_reader.h"
#include "pc/core/machine.h"
#include "tests/support/scratch_drive.h"

namespace {

namespace fs = std::filesystem;

struct Harness {
  Harness() : drive("ilbm_fuzz"), folder(drive.path()), machine(drive.NewMachine()) {
    machine->video.SetMode(0x12);
    machine->dos.Resize(machine->dos.PspSegment(), 4500);
    for (int entry = 0; entry < 4; ++entry) {
      table.segment[entry] = machine->dos.Allocate(80 * 500 / 16).segment;
    }
    files::SetLoadTarget(tall, table, size, 80, 500);
    files::SetLoadTarget(paint, table, size, 80, 480);
  }
  uint16_t LargestFree() { return machine->dos.Allocate(0xFFFF).largest; }

  std::array<uint8_t, 4 * 40000> Buffers() {
    std::array<uint8_t, 4 * 40000> bytes;
    for (int entry = 0; entry < 4; ++entry) {
      std::memcpy(bytes.data() + entry * 40000, machine->memory.At(table.segment[entry]), 40000);
    }
    return bytes;
  }

  pvtest::ScratchDrive drive;
  fs::path folder;
  std::unique_ptr<pc::Machine> machine;
  gfx::PlaneTable table{};
  files::PictureSize size{};
  files::LoadTarget tall{}, paint{};
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ilbm_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  {
    std::ofstream out(h.folder / "FUZZ.LBM", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  bool useTall = size > 0 && (data[size - 1] & 1);
  files::ClearFirst clear{size > 1 && (data[size - 2] & 1), 0xFF};
  uint16_t freeBefore = h.LargestFree();
  auto buffers = h.Buffers();
  files::PictureSize sizeBefore = h.size;
  std::array<pc::DacColor, 256> dac;
  for (int i = 0; i < 256; ++i) dac[size_t(i)] = h.machine->vga.Dac(uint8_t(i));

  files::LoadResult result =
      files::LoadIlbm(*h.machine, useTall ? h.tall : h.paint, "FUZZ.LBM", clear);

  if (h.LargestFree() != freeBefore) Fail("a load kept its memory block");
  if (!result.success) {
    if (!(h.size == sizeBefore)) Fail("a refused file changed the size record");
    if (h.Buffers() != buffers) Fail("a refused file changed the buffers");
    for (int i = 0; i < 256; ++i) {
      if (!(h.machine->vga.Dac(uint8_t(i)) == dac[size_t(i)]))
        Fail("a refused file changed a colour");
    }
  }
  return 0;
}
