// The browser build links no libpng: a PNG file is recognised, and refused as such.
#include "converter/png_format.h"

namespace converter {

pc::Result<PcxPicture, PngRefusal> DecodePng(std::span<const uint8_t> file) {
  PngRefusal refusal;
  if (HasPngSignature(file)) refusal.kind = PngRefusalKind::NotReadHere;
  return pc::Failure{refusal};
}

}  // namespace converter
