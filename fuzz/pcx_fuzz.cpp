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
#include "tests/support/scratch_drive.h"

namespace {

namespace fs = std::filesystem;

struct Harness {
  Harness() : drive("pcx_fuzz"), folder(drive.path()), machine(drive.NewMachine()) {
    machine->dos.Resize(machine->dos.PspSegment(), 0x7D0);
  }
  uint16_t LargestFree() { return machine->dos.Allocate(0xFFFF).largest; }

  pvtest::ScratchDrive drive;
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
