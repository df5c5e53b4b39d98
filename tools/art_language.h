#pragma once
// The drawing language of the artwork sources (see artwork/README.md): reads the sources
// in order and draws their pictures, pixel by pixel, for the build tools that turn them
// into the program's data (art_gen) and into the application icon (art_icon).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/bios/font_cp437.h"

namespace art {

struct Sprite {
  int width = 0, height = 0;
  std::vector<int> pixels;  // -1 transparent
};

constexpr uint8_t kClear = 0xFF;  // a canvas pixel nothing was drawn on

struct Picture {
  std::string name;
  int col = 0, row = 0, width = 0, height = 0;
  bool canvas = false;  // transparent ground, not a picture of the program
  std::vector<uint8_t> pixels;

  void Set(int x, int y, int c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y * width + x)] = uint8_t(c);
  }
};

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline int ColorOf(char ch) {
  if (ch == '.' || ch == ' ') return -1;
  if (std::isxdigit(static_cast<unsigned char>(ch)))
    return std::stoi(std::string(1, ch), nullptr, 16);
  throw Error(std::string("bad colour character '") + ch + "'");
}

// Reads drawing sources in order and draws their pictures and canvases.
class Drawing {
 public:
  void Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Error("cannot open " + path);
    path_ = path;
    line_ = 0;
    std::string text;
    while (Next(in, text)) {
      std::istringstream first(text);
      std::string op, name;
      first >> op >> name;
      if (op == "define") {  // define NAME ... enddef: drawing commands to replay with `use`
        std::vector<std::string>& body = macros_[name];
        body.clear();
        while (Next(in, text) && text.find("enddef") == std::string::npos) body.push_back(text);
        continue;
      }
      Command(in, text);
    }
  }

  const std::vector<Picture>& Pictures() const { return pictures_; }

 private:
  bool Next(std::istream& in, std::string& text) {
    while (std::getline(in, text)) {
      ++line_;
      const size_t hash = text.find('#');
      if (hash != std::string::npos && text.find('"') == std::string::npos) text.resize(hash);
      if (text.find_first_not_of(" \t\r") != std::string::npos) return true;
    }
    return false;
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw Error(path_ + ":" + std::to_string(line_) + ": " + what);
  }

  // Drawing goes through the origin that `use` moves.
  struct Canvas {
    Picture& picture;
    int ox, oy;
    void Set(int x, int y, int c) { picture.Set(x + ox, y + oy, c); }
  };
  Canvas Current() {
    if (pictures_.empty()) Fail("drawing before any picture");
    return {pictures_.back(), originX_, originY_};
  }

  // Pixel rows for a sprite or a big-letter glyph: `height` lines of `width` characters.
  std::vector<int> Rows(std::istream& in, int width, int height) {
    std::vector<int> pixels;
    std::string text;
    for (int y = 0; y < height; ++y) {
      if (!std::getline(in, text)) Fail("sprite ends early");
      ++line_;
      while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
      if (int(text.size()) != width)
        Fail("row of " + std::to_string(text.size()) + " characters, expected " +
             std::to_string(width));
      for (char ch : text) pixels.push_back(ch == '#' ? 1 : ColorOf(ch));
    }
    return pixels;
  }

  static std::string Quoted(std::istringstream& args) {
    std::string rest;
    std::getline(args, rest);
    const size_t a = rest.find('"'), b = rest.rfind('"');
    if (a == std::string::npos || b == a) return {};
    return rest.substr(a + 1, b - a - 1);
  }

  void Command(std::istream& in, const std::string& text) {
    std::istringstream args(text);
    std::string op;
    args >> op;
    auto num = [&]() {
      int v;
      if (!(args >> v)) Fail("missing number after " + op);
      return v;
    };
    if (op == "picture") {
      Picture p;
      args >> p.name;
      p.col = num(), p.row = num(), p.width = num(), p.height = num();
      const int background = num();
      if (p.width % 8 != 0) Fail("width must be whole bytes");
      p.pixels.assign(size_t(p.width * p.height), uint8_t(background));
      pictures_.push_back(std::move(p));
    } else if (op == "canvas") {  // canvas NAME W H: transparent ground
      Picture p;
      args >> p.name;
      p.width = num(), p.height = num();
      p.canvas = true;
      p.pixels.assign(size_t(p.width * p.height), kClear);
      pictures_.push_back(std::move(p));
    } else if (op == "rect") {
      int x1 = num(), y1 = num(), x2 = num(), y2 = num(), c = num();
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) Current().Set(x, y, c);
    } else if (op == "frame") {
      // One-pixel bevel in the order the program's button frames use: top and left light,
      // then bottom and right dark, which take the two shared corners.
      int x1 = num(), y1 = num(), x2 = num(), y2 = num(), light = num(), dark = num();
      for (int x = x1; x <= x2; ++x) Current().Set(x, y1, light);
      for (int y = y1; y <= y2; ++y) Current().Set(x1, y, light);
      for (int x = x1; x <= x2; ++x) Current().Set(x, y2, dark);
      for (int y = y1; y <= y2; ++y) Current().Set(x2, y, dark);
    } else if (op == "line") {
      int x1 = num(), y1 = num(), x2 = num(), y2 = num(), c = num();
      Line(x1, y1, x2, y2, c);
    } else if (op == "poly") {
      const int c = num();
      std::vector<std::pair<int, int>> points;
      int x, y;
      while (args >> x >> y) points.push_back({x, y});
      if (points.size() < 3) Fail("poly needs three points");
      Polygon(points, c);
    } else if (op == "ellipse") {
      int cx = num(), cy = num(), rx = num(), ry = num(), c = num();
      for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
          if (double(x * x) / (rx * rx + 0.5) + double(y * y) / (ry * ry + 0.5) <= 1.0)
            Current().Set(cx + x, cy + y, c);
    } else if (op == "text") {  // the BIOS 8 x 16 font, scaled
      int x = num(), y = num(), c = num(), sx = num(), sy = num();
      for (unsigned char ch : Quoted(args)) {
        for (int gy = 0; gy < 16; ++gy)
          for (int gx = 0; gx < 8; ++gx)
            if (pc::kFont8x16[ch * 16u + unsigned(gy)] & (0x80 >> gx))
              for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx)
                  Current().Set(x + gx * sx + dx, y + gy * sy + dy, c);
        x += 8 * sx;
      }
    } else if (op == "glyph") {  // a big letter: glyph CH W H, then its rows of '#' and '.'
      std::string ch;
      args >> ch;
      Sprite s;
      s.width = num(), s.height = num();
      s.pixels = Rows(in, s.width, s.height);
      glyphs_[ch.at(0)] = s;
    } else if (op == "bigtext") {  // bigtext X Y COLOUR SCALE GAP "TEXT"
      int x = num(), y = num(), c = num(), scale = num(), gap = num();
      for (char ch : Quoted(args)) {
        auto it = glyphs_.find(ch);
        if (it == glyphs_.end()) Fail(std::string("no glyph for '") + ch + "'");
        Stamp(it->second, x, y, scale, c);
        x += it->second.width * scale + gap;
      }
    } else if (op == "sprite") {  // sprite NAME W H, then its rows of colour characters
      std::string name;
      args >> name;
      Sprite s;
      s.width = num(), s.height = num();
      s.pixels = Rows(in, s.width, s.height);
      sprites_[name] = s;
    } else if (op == "stamp") {  // stamp NAME X Y SCALE
      std::string name;
      args >> name;
      auto it = sprites_.find(name);
      if (it == sprites_.end()) Fail("no sprite " + name);
      int x = num(), y = num(), scale = num();
      Stamp(it->second, x, y, scale, -1);
    } else if (op == "use") {  // use NAME X Y: a macro's commands moved by (X, Y)
      std::string name;
      args >> name;
      auto it = macros_.find(name);
      if (it == macros_.end()) Fail("no macro " + name);
      const int dx = num(), dy = num();
      originX_ += dx, originY_ += dy;
      for (const std::string& body : it->second) Command(in, body);
      originX_ -= dx, originY_ -= dy;
    } else {
      Fail("unknown command " + op);
    }
  }

  // Draws a sprite; `color` >= 0 paints every set pixel in that colour (glyphs).
  void Stamp(const Sprite& s, int x0, int y0, int scale, int color) {
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const int p = s.pixels[size_t(y * s.width + x)];
        if (p < 0) continue;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            Current().Set(x0 + x * scale + dx, y0 + y * scale + dy, color >= 0 ? color : p);
      }
  }

  void Line(int x1, int y1, int x2, int y2, int c) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Current().Set(x1, y1, c);
      if (x1 == x2 && y1 == y2) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x1 += sx;
      if (e2 <= dx) err += dx, y1 += sy;
    }
  }

  // Even-odd scanline fill through pixel centres, then the outline so edges are solid.
  void Polygon(const std::vector<std::pair<int, int>>& pts, int c) {
    int top = pts[0].second, bottom = top;
    for (auto& p : pts) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    for (int y = top; y <= bottom; ++y) {
      std::vector<double> xs;
      const double cy = y + 0.5;
      for (size_t i = 0; i < pts.size(); ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % pts.size()];
        if ((ay <= cy && by > cy) || (by <= cy && ay > cy))
          xs.push_back(ax + (cy - ay) * (bx - ax) / double(by - ay));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x)
          Current().Set(x, y, c);
    }
    for (size_t i = 0; i < pts.size(); ++i) {
      auto [ax, ay] = pts[i];
      auto [bx, by] = pts[(i + 1) % pts.size()];
      Line(ax, ay, bx, by, c);
    }
  }

  std::string path_;
  int line_ = 0;
  std::vector<Picture> pictures_;
  std::map<std::string, Sprite> sprites_;
  std::map<char, Sprite> glyphs_;
  std::map<std::string, std::vector<std::string>> macros_;
  int originX_ = 0, originY_ = 0;
};

}  // namespace art
