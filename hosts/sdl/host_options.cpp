/*
 * Turns the window host's command-line words into HostOptions and stops at the first word it
 * cannot accept, with a one-line message. An option's value comes either after '=' in the same
 * word or as the next word. Drive folders are checked against the file system as they are parsed.
 * After the loop, C: is added on the working directory unless it was given. HostOptionsHelp
 * describes the same option words and values that the parser accepts, so a change to one needs the
 * other.
 */
#include "hosts/sdl/host_options.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace pc {

namespace {

constexpr int kMaxScale = 16;

// "L=DIR" or "L=DIR:ro"; a leading "~/" is the home folder, as a shell would give it.
Result<DriveMount, std::string> ParseDrive(const std::string& value) {
  // The size check leaves at least one character of folder after "L=".
  if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0])))
    return Failure{"--drive expects L=DIR or L=DIR:ro, not '" + value + "'"};
  DriveMount mount;
  // A lowercase letter is accepted and stored in uppercase.
  mount.letter = char(std::toupper(static_cast<unsigned char>(value[0])));
  std::string folder = value.substr(2);
  constexpr std::string_view kReadOnly = ":ro";
  // The suffix is taken only when a folder name comes before it, so "D=:ro" names a folder called
  // ":ro".
  if (folder.size() > kReadOnly.size() &&
      folder.compare(folder.size() - kReadOnly.size(), kReadOnly.size(), kReadOnly) == 0) {
    mount.readOnly = true;
    folder.resize(folder.size() - kReadOnly.size());
  }
  // Only "~" and "~/..." are expanded, and only when HOME is set; "~name" stays as written.
  if (folder == "~" || folder.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    if (home) folder = std::string(home) + folder.substr(1);
  }
  std::error_code ec;
  // The error_code overload reports a failure as false instead of throwing.
  if (!std::filesystem::is_directory(folder, ec))
    return Failure{"--drive " + value + ": '" + folder + "' is not a folder"};
  mount.folder = std::filesystem::absolute(folder, ec);
  return mount;
}

}  // namespace

Result<HostOptions, std::string> ParseHostOptions(const std::vector<std::string>& args) {
  HostOptions options;
  std::string error;  // what value() and noValue() refuse
  for (size_t i = 0; i < args.size(); ++i) {
    std::string word = args[i];
    std::optional<std::string> inlineValue;
    // Only words starting with "--" are split at '=', so "-h=x" stays one unknown word.
    if (word.rfind("--", 0) == 0) {
      size_t eq = word.find('=');
      if (eq != std::string::npos) {
        inlineValue = word.substr(eq + 1);
        word.resize(eq);
      }
    }
    // Both lambdas leave their message in error and return false on failure, so each caller
    // returns Failure{error}.
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      // A value taken from the next word uses it up by advancing i, even when it looks like an
      // option: "--scale --fullscreen" takes "--fullscreen" as the scale.
      if (i + 1 >= args.size()) {
        error = "option " + word + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto noValue = [&] {
      // A flag given a value, as in "--fullscreen=yes", is refused rather than ignored.
      if (inlineValue) error = "option " + word + " takes no value";
      return !inlineValue;
    };
    std::string v;
    if (word == "--drive") {
      if (!value(v)) return Failure{error};
      Result<DriveMount, std::string> parsed = ParseDrive(v);
      if (!parsed.ok()) return parsed.failure();
      const DriveMount& mount = parsed.value();
      // A later mount of the same letter replaces the earlier one and goes to the end of the list.
      std::erase_if(options.drives, [&](const DriveMount& d) { return d.letter == mount.letter; });
      options.drives.push_back(mount);
    } else if (word == "--scale") {
      if (!value(v)) return Failure{error};
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // strtol must use up the whole string: "3x" and "" fail, "12" gives 12, and "17" is out of
      // range.
      if (v.empty() || *end != '\0' || n < 1 || n > kMaxScale)
        return Failure{"--scale expects a whole number from 1 to " + std::to_string(kMaxScale)};
      options.scale = int(n);
    } else if (word == "--speed") {
      if (!value(v)) return Failure{error};
      if (v == "period") {
        options.speed = Speed::Period;
      } else if (v == "max") {
        options.speed = Speed::Max;
      } else {
        return Failure{"--speed expects period or max, not '" + v + "'"};
      }
    } else if (word == "--renderer") {
      if (!value(v)) return Failure{error};
      if (v == "auto") {
        options.renderer = RendererChoice::Auto;
      } else if (v == "gpu") {
        options.renderer = RendererChoice::Gpu;
      } else if (v == "software") {
        options.renderer = RendererChoice::Software;
      } else {
        return Failure{"--renderer expects auto, gpu or software, not '" + v + "'"};
      }
    } else if (word == "--scaler") {
      if (!value(v)) return Failure{error};
      if (v == "integer") {
        options.scaler = ScalerChoice::Integer;
      } else if (v == "sharp") {
        options.scaler = ScalerChoice::Sharp;
      } else {
        return Failure{"--scaler expects integer or sharp, not '" + v + "'"};
      }
    } else if (word == "--fullscreen") {
      if (!noValue()) return Failure{error};
      options.fullscreen = true;
    } else if (word == "--help" || word == "-h") {
      if (!noValue()) return Failure{error};
      options.help = true;
    } else if (word == "--version") {
      if (!noValue()) return Failure{error};
      options.version = true;
    } else {
      // The message quotes args[i] as given, including any "=value".
      return Failure{(word.rfind("-", 0) == 0 ? "unknown option '" : "unexpected argument '") +
                     args[i] + "'"};
    }
  }
  bool haveC = false;
  for (const DriveMount& d : options.drives) haveC |= d.letter == 'C';
  if (!haveC) {
    DriveMount c;
    c.letter = 'C';
    std::error_code ec;
    c.folder = std::filesystem::current_path(ec);
    // C: is inserted first, ahead of the mounts given on the command line.
    options.drives.insert(options.drives.begin(), c);
  }
  return options;
}

std::string HostOptionsHelp(const std::string& programName) {
  return "Usage: " + programName +
         " [OPTION]...\n"
         "\n"
         "Options:\n"
         "  --drive L=DIR[:ro]   show folder DIR as drive L: (read-only with :ro); repeatable.\n"
         "                       C: is the working directory unless given\n"
         "  --scale N            enlarge the screen N times (default: as large as fits)\n"
         "  --fullscreen         start in full screen (Alt+Enter switches)\n"
         "  --scaler integer|sharp\n"
         "                       enlarge by whole multiples only (integer), or by the\n"
         "                       largest whole multiple and then smoothly to fill the\n"
         "                       screen's 4:3 area (sharp); default: integer when a whole\n"
         "                       multiple fills at least 80 % of the height\n"
         "  --renderer auto|gpu|software\n"
         "                       draw frames with the graphics card (gpu) or with the\n"
         "                       processor straight into the window (software); auto\n"
         "                       takes software when the graphics driver does anyway\n"
         "  --speed period|max   run at the pace of a period PC (default) or as fast as\n"
         "                       possible\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "Ctrl+F5 saves the screen as " +
         programName + "-NNNN.png in the working directory.\n";
}

}  // namespace pc
