// The PNG format and the display path on arbitrary bytes, in memory: DecodePng, and
// ShowPcxPicture of what it accepts. Besides what the sanitizers catch (libpng reads only
// the bytes given, the rows stay inside their buffer, the display writes inside video
// memory), an accepted picture must be one the converter can place: within 640 x 480,
// one line of `width` colours 0-15 per row, a 256-colour palette, and, once shown, mode
// 12h with the registers as every later routine expects them. A refusal must say what
// the header said, within the same bounds where it says the picture is too large.
//
// Reading through DOS is left out: what the reader does there depends on the file's
// length alone, not on its bytes, and the reader's tests cover it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "converter/pcx_reader.h"
#include "converter/png_format.h"
#include "converter/png_texts.h"
#include "pc/machine.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "png_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pc::Machine machine;
  const std::span<const uint8_t> file(data, size);

  auto decoded = converter::DecodePng(file);
  if (!decoded.ok()) {
    const converter::PngRefusal& refusal = decoded.error();
    if ((refusal.kind == converter::PngRefusalKind::NotPng) == converter::HasPngSignature(file))
      Fail("the signature and the refusal disagree");
    if (refusal.kind == converter::PngRefusalKind::TooLarge &&
        refusal.width <= converter::kMaxPcxWidth && refusal.height <= converter::kMaxPcxHeight)
      Fail("refused as too large at a size that fits");
    if (refusal.kind == converter::PngRefusalKind::TooManyColors && refusal.highestColor < 16)
      Fail("refused for its colours with colours 0-15 only");
    if (refusal.kind != converter::PngRefusalKind::NotPng &&
        converter::PngRefusalText(refusal).empty())
      Fail("a refusal without a text");
    return 0;
  }

  const converter::PcxPicture& picture = decoded.value();
  const converter::PcxInfo& info = picture.header.info;
  if (info.width == 0 || info.width > converter::kMaxPcxWidth || info.height == 0 ||
      info.height > converter::kMaxPcxHeight)
    Fail("an accepted picture does not fit the screen");
  if (picture.Lines() != info.height) Fail("not one line per row");
  for (size_t i = 0; i < picture.Lines(); ++i) {
    std::span<const uint8_t> line = picture.Line(i);
    if (line.size() != info.width) Fail("a line not as long as the picture is wide");
    if (std::any_of(line.begin(), line.end(), [](uint8_t c) { return c > 15; }))
      Fail("a colour above 15 accepted");
  }
  if (picture.palette256.size() != converter::pcx::kPalette256Bytes)
    Fail("a palette of the wrong size");
  if (!picture.FitsPlanes()) Fail("an accepted picture that does not fit the planes");

  if (!converter::ShowPcxPicture(machine, picture).ok()) Fail("an accepted picture not shown");
  if (picture.PlaneBytesPerRow() == 0 || picture.PlaneBytesPerRow() > 80)
    Fail("plane rows outside 1..80 bytes");
  if (machine.video.CurrentMode() != 0x12) Fail("a convertible picture not in mode 12h");
  if (!machine.vga.RegistersInDefaultState()) Fail("the registers were left changed");
  return 0;
}
