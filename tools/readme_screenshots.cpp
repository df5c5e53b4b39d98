// The README's pictures of palvoro: the title menu, the editor with a drawing and the
// file browser. It works the program under the script host, as a user would, on a drive
// C: of its own, so the same run gives the same pictures, byte for byte.
//
//   readme_screenshots FOLDER           writes the PNGs into FOLDER
//   readme_screenshots --check FOLDER   compares them with the PNGs in FOLDER, pixel by
//                                       pixel; exit 1 when one differs or is missing
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "hosts/realtime/png_file.h"
#include "hosts/script/script_host.h"
#include "paint/palvoro.h"
#include "pc/machine.h"
#include "pc/vga/screen_image.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPictures[] = {"title-menu.png", "editor.png", "file-browser.png"};

// Places on the screen.
struct Spot {
  int x, y;
};
constexpr Spot kDrawButton{145, 300}, kLoadButton{390, 300}, kSaveButton{510, 300};
constexpr Spot kMenuButton{20, 17}, kLineTool{20, 415}, kFilledBoxTool{20, 378}, kBoxTool{20, 341},
    kFreehandTool{20, 304};
constexpr Spot Color(int c) {
  return {40 * c + 20, 460};
}

void Choose(pc::ScriptHost& s, Spot tool, int color) {
  s.Click(tool.x, tool.y).Wait(100);
  s.Click(Color(color).x, Color(color).y).Wait(100);
}

void Drag(pc::ScriptHost& s, Spot from, Spot to) {
  s.Drag(from.x, from.y, to.x, to.y, 8, 300).Wait(150);
}

// A freehand stroke along the points, one poll's worth of time between them.
void Stroke(pc::ScriptHost& s, const std::vector<Spot>& points) {
  s.MoveTo(points[0].x, points[0].y).Wait(30).Press().Wait(30);
  for (const Spot& p : points) s.MoveTo(p.x, p.y).Wait(30);
  s.Release().Wait(150);
}

// A house under the sun by a tree, with every drawing tool.
void DrawPicture(pc::ScriptHost& s) {
  Choose(s, kFilledBoxTool, 11);  // sky
  Drag(s, {60, 4}, {636, 290});
  Choose(s, kFilledBoxTool, 2);  // grass
  Drag(s, {60, 291}, {636, 420});
  Choose(s, kFilledBoxTool, 14);  // sun
  Drag(s, {540, 30}, {596, 86});
  Choose(s, kFilledBoxTool, 4);  // house
  Drag(s, {150, 190}, {330, 360});
  Choose(s, kFilledBoxTool, 6);  // door and trunk
  Drag(s, {222, 290}, {258, 360});
  Drag(s, {444, 250}, {462, 372});
  Choose(s, kFilledBoxTool, 10);  // crown
  Drag(s, {404, 160}, {502, 252});
  Choose(s, kFilledBoxTool, 15);  // windows
  Drag(s, {172, 226}, {206, 260});
  Drag(s, {274, 226}, {308, 260});
  Choose(s, kBoxTool, 0);
  Drag(s, {172, 226}, {206, 260});
  Drag(s, {274, 226}, {308, 260});
  Drag(s, {150, 190}, {330, 360});
  Choose(s, kLineTool, 6);  // roof
  Drag(s, {140, 190}, {240, 110});
  Drag(s, {240, 110}, {340, 190});
  Drag(s, {140, 190}, {340, 190});
  Choose(s, kFreehandTool, 15);  // a cloud
  std::vector<Spot> cloud;
  for (int i = 0; i <= 24; ++i) {
    const double a = i * 2 * std::numbers::pi / 24;
    cloud.push_back({int(std::lround(300 + 60 * std::cos(a) + 8 * std::cos(5 * a))),
                     int(std::lround(60 + 22 * std::sin(a) + 6 * std::sin(5 * a)))});
  }
  Stroke(s, cloud);
  Choose(s, kFreehandTool, 0);  // two birds
  Stroke(s, {{100, 80}, {108, 74}, {116, 80}, {124, 74}, {132, 80}});
  Stroke(s, {{150, 60}, {156, 55}, {162, 60}, {168, 55}, {174, 60}});
}

bool Run(const fs::path& out) {
  char pattern[] = "/tmp/readme_screenshotsXXXXXX";
  if (!mkdtemp(pattern)) return false;
  const fs::path drive = pattern;
  fs::create_directory(drive / "SCHETSEN");

  pc::MachineSettings settings;
  pc::DriveMount c;
  c.letter = 'C';
  c.folder = drive;
  settings.drives.push_back(c);
  pc::Machine machine(settings);

  pc::ScriptHost s;
  s.Wait(1500).Screenshot((out / kPictures[0]).string());
  s.Click(kDrawButton.x, kDrawButton.y).Wait(800);
  DrawPicture(s);
  s.MoveTo(600, 400).Wait(500).Screenshot((out / kPictures[1]).string());
  // Saved under three names, so the browser has a list to show.
  for (const char* name : {"HUIS.LBM\r", "ZOMER.LBM\r", "TUIN.LBM\r"}) {
    s.Click(kMenuButton.x, kMenuButton.y).Wait(800);
    s.Click(kSaveButton.x, kSaveButton.y).Wait(500).Type(name).Wait(1500);
  }
  s.Click(kMenuButton.x, kMenuButton.y).Wait(800);
  s.Click(kLoadButton.x, kLoadButton.y).Wait(1500);
  s.MoveTo(140, 201).Wait(500).Screenshot((out / kPictures[2]).string());

  pc::RunOutcome outcome =
      pc::RunScripted(machine, s, [](pc::Machine& m) { paint::RunPalvoro(m); });
  std::error_code ignored;
  const bool saved = fs::exists(drive / "TUIN.LBM", ignored);
  fs::remove_all(drive, ignored);
  if (!outcome.scriptFinished || !saved) {
    std::fprintf(stderr, "readme_screenshots: the script did not run through\n");
    return false;
  }
  return true;
}

bool SamePixels(const fs::path& a, const fs::path& b) {
  const pc::Result<pc::ScreenImage, std::string> x = pc::ReadPng(a.string());
  const pc::Result<pc::ScreenImage, std::string> y = x.ok() ? pc::ReadPng(b.string()) : x;
  if (!y.ok()) {
    std::fprintf(stderr, "readme_screenshots: %s\n", y.error().c_str());
    return false;
  }
  return x.value().width == y.value().width && x.value().height == y.value().height &&
         x.value().pixels == y.value().pixels;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: readme_screenshots [--check] FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[argc - 1];
  if (!check) {
    std::error_code error;
    fs::create_directories(folder, error);
    return Run(folder) ? 0 : 1;
  }

  char pattern[] = "/tmp/readme_checkXXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path fresh = pattern;
  int status = Run(fresh) ? 0 : 1;
  for (const char* name : kPictures) {
    if (status == 0 && !SamePixels(fresh / name, folder / name)) {
      std::fprintf(stderr,
                   "readme_screenshots: %s differs from what palvoro shows now; "
                   "run scripts/screenshots.sh\n",
                   (folder / name).c_str());
      status = 1;
    }
  }
  std::error_code ignored;
  fs::remove_all(fresh, ignored);
  return status;
}
