// The browser build's PNG format, which has no libpng: a PNG file is recognised and
// refused as one it cannot read here, with a window text that says to convert it first;
// anything else is left to the other formats. Built natively from the browser's source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/png_format.h"
#include "converter/png_texts.h"

namespace converter {
namespace {

TEST(PngUnavailable, RefusesAPngAsNotReadHere) {
  std::vector<uint8_t> file(std::begin(kPngSignature), std::end(kPngSignature));
  file.resize(64, 0);
  auto decoded = DecodePng(file);
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error().kind, PngRefusalKind::NotReadHere);
  const std::string text = PngRefusalText(decoded.error());
  EXPECT_EQ(text.rfind("Sorry, PNG bestanden lees ik hier niet ...\r", 0), 0u) << text;
  EXPECT_NE(text.find("LBM of PCX"), std::string::npos) << text;
}

TEST(PngUnavailable, LeavesOtherFilesToTheOtherFormats) {
  for (std::vector<uint8_t> file : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x89, 'P', 'N'},
                                    std::vector<uint8_t>(200, 0x0A)}) {
    auto decoded = DecodePng(file);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().kind, PngRefusalKind::NotPng);
  }
}

}  // namespace
}  // namespace converter
