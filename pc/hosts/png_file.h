#pragma once
// Screen images as PNG files (libpng): screenshots from the window and the script host,
// golden pictures in the tests. A library of its own, so that a program that writes no
// pictures links no libpng.
#include <string>

#include "pc/vga/screen_image.h"

namespace pc {

// Writes an image as PNG (libpng). Returns false with a message on failure.
bool WritePng(const ScreenImage& image, const std::string& path, std::string* error = nullptr);
// Reads a PNG written by WritePng or any RGB/RGBA PNG (for golden-picture tests).
bool ReadPng(const std::string& path, ScreenImage& image, std::string* error = nullptr);

}  // namespace pc
