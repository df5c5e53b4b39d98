#pragma once
// A rectangle of the screen as rows of hex digits, one per pixel: a failing comparison
// shows the picture itself.
#include <string>
#include <vector>

#include "pc/vga/vga.h"

namespace pvtest {

// Rows y1..y2, each the pixels x1..x2 of the planar screen.
inline std::vector<std::string> ScreenRegion(const pc::Vga& vga, int x1, int y1, int x2, int y2) {
  std::vector<std::string> rows;
  for (int y = y1; y <= y2; ++y) {
    std::string row;
    for (int x = x1; x <= x2; ++x) row += "0123456789ABCDEF"[vga.PixelAt(x, y) & 15];
    rows.push_back(row);
  }
  return rows;
}

}  // namespace pvtest
