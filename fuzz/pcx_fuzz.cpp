// The PCX format and display path on arbitrary bytes, in memory: DecodePcx, and
// ShowPcxPicture of what it accepts. Besides what the sanitizers catch (the walk must
// stay inside the file's bytes, the display writes inside video memory), the header
// check that the reader makes before reading the rest must refuse exactly what the whole
// decode refuses for the same reason, an accepted picture must fit the screen with every
// row decoded, and a picture the converter takes must leave mode 12h with the registers
// as every later routine expects them.
//
// Reading through DOS is left out: what the reader does there depends on the file's
// length alone, not on its bytes, and the reader's tests cover it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "converter/pcx_format.h"
#include "converter/pcx_reader.h"
#include "pc/machine.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "pcx_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pc::Machine machine;
  const std::span<const uint8_t> file(data, size);

  auto header =
      converter::CheckPcxHeader(file.first(std::min<size_t>(size, converter::pcx::kHeaderBytes)));
  auto decoded = converter::DecodePcx(file);
  if (!header.ok() && (decoded.ok() || decoded.error() != header.error()))
    Fail("the header and the whole file disagree");
  if (header.ok() && !decoded.ok() && decoded.error() != converter::PcxRefusal::DataEndsEarly)
    Fail("the walk refused for a header reason");
  if (!decoded.ok()) return 0;

  const converter::PcxPicture& picture = decoded.value();
  const converter::PcxInfo& info = picture.header.info;
  if (info.width == 0 || info.width > converter::kMaxPcxWidth || info.height == 0 ||
      info.height > converter::kMaxPcxHeight)
    Fail("an accepted picture does not fit the screen");
  if (picture.Lines() != size_t(info.height) * size_t(picture.header.LinesPerRow()))
    Fail("not every row was decoded");
  for (size_t i = 0; i < picture.Lines(); ++i)
    if (picture.Line(i).size() > converter::kMaxPcxLineBytes) Fail("a line longer than any row");
  if (picture.dataEnd > size) Fail("the data ends past the file");
  if (!picture.palette256.empty() && picture.palette256.size() != converter::pcx::kPalette256Bytes)
    Fail("a palette of the wrong size");

  converter::ShowPcxResult shown = converter::ShowPcxPicture(machine, picture);
  if (!shown.ok()) Fail("an accepted picture could not be shown");
  if (picture.FitsPlanes()) {
    if (picture.PlaneBytesPerRow() == 0 || picture.PlaneBytesPerRow() > 80)
      Fail("plane rows outside 1..80 bytes");
    if (machine.video.CurrentMode() != 0x12) Fail("a convertible picture not in mode 12h");
    if (!machine.vga.RegistersInDefaultState()) Fail("the registers were left changed");
  }
  return 0;
}
