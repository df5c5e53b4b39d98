// morvane on Linux: `morvane INPUT OUTPUT NAME [k]` with host paths.
//
// The converter is a DOS program: it sees only drives and 8.3 names. This entry point
// maps the two host paths onto drives of the stand-in PC and passes DOS names in the
// command tail, so that the program reads exactly the input file and writes exactly the
// output file, and nothing else on the host:
//
// - The command line is split into words as the program splits its command tail (runs
//   of spaces separate words, a tab belongs to a word), so the words are the same on
//   both sides. Fewer than three words go to the program unchanged: it shows its usage.
// - INPUT: the path, links followed, names a file in some folder. That folder becomes
//   drive C:, read-only, and the program gets "C:\" and the file's DOS name there: the
//   name itself when it is a valid 8.3 name, else the stable short alias the DOS layer
//   gives it (LONGNA~1.LBM). A path that names no file becomes a name on drive Z:,
//   which holds nothing, so the program reports that it cannot open the file.
// - OUTPUT: its folder becomes drive D:, and the program writes to a fresh temporary
//   8.3 name there (MVxxxxxx.TMP). Only after a complete conversion (exit code 0) is that
//   file renamed to the output path, which may be a long name; so a failed run never
//   leaves a cut file and never destroys a file that stood under the output name. An
//   output folder that does not exist, or an output path that is a folder, becomes a
//   name on drive Z:, so creating the file fails as it would on DOS.
// - The public name and the option word pass unchanged.
//
// The exit code is the program's: 0 converted, 1 failed, 2 usage.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "converter/driver.h"
#include "pc/dos/host_directory.h"
#include "pc/hosts/console_host.h"

namespace fs = std::filesystem;

namespace {

constexpr char kInputDrive = 'C';
constexpr char kOutputDrive = 'D';
constexpr const char* kNowhere = "Z:\\";  // a drive that is never mounted

// Splits like the program's NextWord: spaces separate, runs of them count as one.
std::vector<std::string> SplitWords(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) line += " " + arg;
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

struct HostFiles {
  std::vector<pc::DriveMount> mounts;
  std::vector<std::string> dosWords;
  fs::path temporary;  // the output as the program writes it
  fs::path output;     // where it goes after a complete conversion
};

// The DOS name under which `folder` shows `fileName`, or empty when it shows none.
std::string DosNameIn(const fs::path& folder, const std::string& fileName) {
  for (const pc::DirEntry& entry : pc::ListHostDirectory(folder, folder, false))
    if (entry.hostName == fileName && !entry.IsDirectory()) return entry.dosName;
  return {};
}

bool NameTaken(const fs::path& folder, const std::string& dosName) {
  for (const pc::DirEntry& entry : pc::ListHostDirectory(folder, folder, false)) {
    std::string upper = entry.hostName;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (entry.dosName == dosName || upper == dosName) return true;
  }
  return false;
}

std::string MapInput(const std::string& word, HostFiles& files) {
  std::error_code error;
  fs::path file = fs::canonical(fs::absolute(word, error), error);
  if (error || !fs::is_regular_file(file, error)) return std::string(kNowhere) + "INPUT";
  std::string dosName = DosNameIn(file.parent_path(), file.filename().string());
  if (dosName.empty()) return std::string(kNowhere) + "INPUT";
  pc::DriveMount mount;
  mount.letter = kInputDrive;
  mount.folder = file.parent_path();
  mount.readOnly = true;
  files.mounts.push_back(mount);
  return std::string(1, kInputDrive) + ":\\" + dosName;
}

std::string MapOutput(const std::string& word, HostFiles& files) {
  std::error_code error;
  fs::path output = fs::absolute(word, error).lexically_normal();
  fs::path folder = output.parent_path();
  if (error || output.filename().empty() || !fs::is_directory(folder, error) ||
      fs::is_directory(output, error))
    return std::string(kNowhere) + "OUTPUT.ASM";
  // A temporary name that nothing in the folder uses, in any letter case.
  std::string name;
  for (unsigned n = unsigned(getpid());; ++n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "MV%06X.TMP", n & 0xFFFFFF);
    name = buffer;
    if (!NameTaken(folder, name)) break;
  }
  pc::DriveMount mount;
  mount.letter = kOutputDrive;
  mount.folder = folder;
  files.mounts.push_back(mount);
  files.temporary = folder / name;
  files.output = output;
  return std::string(1, kOutputDrive) + ":\\" + name;
}

HostFiles MapCommandLine(const std::vector<std::string>& args) {
  HostFiles files;
  files.dosWords = SplitWords(args);
  if (files.dosWords.size() < 3) return files;
  files.dosWords[0] = MapInput(files.dosWords[0], files);
  files.dosWords[1] = MapOutput(files.dosWords[1], files);
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  HostFiles files = MapCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  int code = pc::RunOnConsole(files.dosWords, [&files](pc::Machine& machine) {
    for (const pc::DriveMount& mount : files.mounts) machine.dos.Mount(mount);
    conv::RunConverter(machine);
  });

  std::error_code error;
  if (files.temporary.empty()) return code;
  if (code == int(conv::ExitCode::Converted)) {
    fs::rename(files.temporary, files.output, error);
    if (error) {
      std::fprintf(stderr, "morvane: %s: %s\n", files.output.c_str(), error.message().c_str());
      code = int(conv::ExitCode::Failed);
    }
  }
  if (code != int(conv::ExitCode::Converted)) fs::remove(files.temporary, error);
  return code;
}
