// The PCX reader and decoder on arbitrary bytes. Each input is written as a file on the
// fuzzing machine's drive C:, read with ReadPcxFile and, when accepted, shown with
// ShowPcx. Besides what the sanitizers catch (the decoder must stay inside the file's
// bytes and inside video memory), a refusal must hold no memory and a shown picture must
// hand its block back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "converter/pcx_reader.h"
#include "pc/core/machine.h"

namespace {

namespace fs = std::filesystem;

struct Harness {
  Harness() {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("pv_pcx_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    pc::MachineSettings settings;
    pc::DriveMount c;
    c.letter = 'C';
    c.folder = folder;
    settings.drives.push_back(c);
    machine = std::make_unique<pc::Machine>(settings);
    machine->dos.Resize(machine->dos.PspSegment(), 0x7D0);
  }
  ~Harness() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  uint16_t LargestFree() { return machine->dos.Allocate(0xFFFF).largest; }

  fs::path folder;
  std::unique_ptr<pc::Machine> machine;
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "pcx_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  {
    std::ofstream out(h.folder / "FUZZ.PCX", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const uint16_t freeBefore = h.LargestFree();
  conv::PcxReader reader;
  conv::PcxStatus status = conv::ReadPcxFile(*h.machine, reader, "FUZZ.PCX");
  if (status != conv::PcxStatus::Ok) {
    if (reader.bufferSegment != 0 || h.LargestFree() != freeBefore) Fail("a refusal kept memory");
    return 0;
  }
  if (reader.info.width == 0 || reader.info.width > 640 || reader.info.height == 0 ||
      reader.info.height > 480)
    Fail("an accepted picture does not fit the screen");
  conv::ShowPcxResult shown = conv::ShowPcx(*h.machine, reader);
  if (!shown.ok) Fail("an accepted picture could not be shown");
  if (reader.bufferSegment != 0 || h.LargestFree() != freeBefore) Fail("ShowPcx kept its block");
  if (conv::FitsPlanes(reader)) {
    uint16_t bytes = conv::PlaneBytesPerRow(reader);
    if (bytes == 0 || bytes > 80) Fail("plane rows outside 1..80 bytes");
    if (h.machine->video.CurrentMode() != 0x12) Fail("a convertible picture not in mode 12h");
  }
  return 0;
}
