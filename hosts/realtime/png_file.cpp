/*
 * Converts between ScreenImage and PNG files through libpng's simplified png_image API, always as
 * 8-bit RGBA. Writing checks that the pixel vector holds width times height pixels before libpng
 * sees it. Reading takes the header first to learn the size, then asks for RGBA so an RGB or RGBA
 * file fills a buffer of that size. Each failure frees the png_image and returns a message that
 * starts with the path.
 */
#include "hosts/realtime/png_file.h"

#include <png.h>

namespace pc {

Result<void, std::string> WritePng(const ScreenImage& image, const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = uint32_t(image.width);
  png.height = uint32_t(image.height);
  png.format = PNG_FORMAT_RGBA;
  // A pixel vector of the wrong length is refused before libpng reads it; png.message is then
  // still zero-filled from png{}, so the text falls back to "bad image size".
  if (image.pixels.size() != size_t(image.width) * image.height ||
      !png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    std::string error = path + ": " + (png.message[0] ? png.message : "bad image size");
    png_image_free(&png);
    return Failure{error};
  }
  return {};
}

Result<ScreenImage, std::string> ReadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    std::string error = path + ": " + png.message;
    png_image_free(&png);
    return Failure{error};
  }
  // Set only after the header is read, so that finish_read converts what the file holds into RGBA.
  png.format = PNG_FORMAT_RGBA;
  ScreenImage image;
  image.width = int(png.width);
  image.height = int(png.height);
  image.pixels.assign(size_t(png.width) * png.height, 0);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    std::string error = path + ": " + png.message;
    png_image_free(&png);
    return Failure{error};
  }
  return image;
}

}  // namespace pc
