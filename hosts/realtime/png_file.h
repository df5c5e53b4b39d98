#pragma once
// Screen images as PNG files (libpng): screenshots from the window and the script host,
// golden pictures in the tests. A library of its own, so that a program that writes no
// pictures links no libpng.
#include <string>

#include "pc/core/result.h"
#include "pc/vga/screen_image.h"

namespace pc {

// Writes an image as PNG (libpng). Fails with a message that names the file.
Result<void, std::string> WritePng(const ScreenImage& image, const std::string& path);
// Reads a PNG written by WritePng or any RGB/RGBA PNG (for golden-picture tests). Fails
// with a message that names the file.
Result<ScreenImage, std::string> ReadPng(const std::string& path);

}  // namespace pc
