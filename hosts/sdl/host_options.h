#pragma once
// The window host's command line. These are options of the host, not of the DOS
// program, which always gets an empty command tail.
#include <string>
#include <vector>

#include "hosts/realtime/view_layout.h"
#include "pc/core/result.h"
#include "pc/dos/dos.h"

namespace pc {

enum class Speed { Period, Max };
// How frames reach the screen: the renderer on the graphics card, or the host's own
// scaling into the window's pixels; Auto takes the second when the first would draw with
// the processor anyway.
enum class RendererChoice { Auto, Gpu, Software };

struct HostOptions {
  std::vector<DriveMount> drives;  // as given, in order; C: added on the working directory
  int scale = 0;                   // whole multiple; 0: the largest that fits the desktop
  bool fullscreen = false;
  Speed speed = Speed::Period;
  RendererChoice renderer = RendererChoice::Auto;
  ScalerChoice scaler = ScalerChoice::Auto;
  bool help = false;
  bool version = false;
};

// Parses the words after the program's name. Fails with a one-line message (without the
// program's name) on a word it does not understand or a folder that is not there.
Result<HostOptions, std::string> ParseHostOptions(const std::vector<std::string>& args);

// The --help text.
std::string HostOptionsHelp(const std::string& programName);

}  // namespace pc
