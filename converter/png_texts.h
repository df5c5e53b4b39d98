#pragma once
// The failure window's text for a PNG file the converter does not take: what the
// picture is (a Dutch line, then the English line) and what the converter needs (the
// same two ways). Four lines, each short enough for the window's interior.
#include <string>

#include "converter/png_format.h"

namespace converter {

std::string PngRefusalText(const PngRefusal& refusal);

}  // namespace converter
