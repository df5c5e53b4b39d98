#include "converter/host_command_line.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "converter/driver_texts.h"
#include "pc/dos/host_directory.h"

namespace converter {
namespace {

namespace fs = std::filesystem;

// The version the program's banners show.
static_assert(std::string_view(kShortBanner).find(" 1.0 ") != std::string_view::npos);
static_assert(std::string_view(kProgramVersion) == "1.0");

constexpr char kNowhereDrive = 'Z';  // never mounted
constexpr size_t kTailText = 126;    // what the command tail holds after its length byte

// The first word of `text` as the program splits its command tail: spaces separate.
std::string FirstWord(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  size_t end = text.find(' ', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Empty when `name` is a name the assembler takes: letters, digits, _, $, @ and ?, not
// starting with a digit. Anything else (a tab, a line break, a ';' that starts a
// comment, a letter outside ASCII) gives a file that does not assemble.
std::string CheckAssemblerName(const std::string& name) {
  auto isDigit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '_' || c == '$' ||
        c == '@' || c == '?')
      continue;
    char shown[16];
    std::snprintf(shown, sizeof shown, c > 0x20 && c < 0x7F ? "'%c'" : "byte 0x%02X", c);
    return "the public name holds " + std::string(shown) + " at position " + std::to_string(i + 1) +
           ": an assembler name has letters, digits, _, $, @ and ? only";
  }
  if (isDigit(static_cast<unsigned char>(name[0])))
    return "the public name '" + name + "' starts with a digit, which an assembler name cannot";
  return {};
}

}  // namespace

HostCommandLine ReadHostCommandLine(const std::vector<std::string>& args) {
  HostCommandLine line;
  size_t first = 0;
  if (!args.empty()) {
    if (args[0] == "--help") {
      line.request = HostRequest::Help;
      return line;
    }
    if (args[0] == "--version") {
      line.request = HostRequest::Version;
      return line;
    }
    if (args[0] == "--") first = 1;
  }
  if (args.size() < first + 3) return line;
  line.request = HostRequest::Convert;
  line.input = args[first];
  line.output = args[first + 1];
  line.publicName = args[first + 2];
  // The words after the public name, joined as DOS joins them and split as the program
  // splits them: only the first can matter, the program ignores the rest.
  std::string rest;
  for (size_t i = first + 3; i < args.size(); ++i) rest += " " + args[i];
  line.option = FirstWord(rest);
  return line;
}

std::string HostHelp() {
  return std::string("Usage: ") + kProgramName +
         " [--syntax masm|nasm|gas|c] [--quiet] INPUT OUTPUT NAME [k]\n"
         "       " +
         kProgramName +
         " --help | --version\n"
         "Converts the 16-colour ILBM, PCX or palette PNG picture INPUT into the source\n"
         "OUTPUT: its four bit planes under the public name NAME or, with k (any word that\n"
         "starts with k or K), its 16 colours. OUTPUT is written whole or not at all; a\n"
         "link is written through. Put -- first for an INPUT named --help or --version.\n"
         "  --syntax masm  the record and segments I_seg..B_seg, or kkaart (the default)\n"
         "  --syntax nasm  NASM source for -f obj (16-bit DOS), -f elf32 and -f coff\n"
         "  --syntax gas   GNU as source for as --32\n"
         "  --syntax c     a C89 header of static const arrays\n"
         "    nasm, gas and c name everything after NAME: NAME_width, NAME_height,\n"
         "    NAME_bytes_per_row, NAME_plane0..NAME_plane3 (plane 0 blue, 3 intensity),\n"
         "    or with k NAME_palette (16 x red, green, blue, 0-63, in DAC order).\n"
         "  --quiet        print nothing when the conversion succeeds\n"
         "Switches may stand anywhere before a --. Exit status: 0 converted, 1 refused or\n"
         "not written, 2 usage or a switch or NAME that cannot be used.\n";
}

std::string CheckProgramWords(const std::vector<std::string>& words) {
  const std::string& name = words.at(2);
  if (name.empty()) return "the public name is empty";
  // Either would end the word, or the whole line, in the program's reading.
  if (name.find(' ') != std::string::npos) return "the public name '" + name + "' contains a space";
  if (name.find('\r') != std::string::npos) return "the public name contains a carriage return";
  if (std::string reason = CheckAssemblerName(name); !reason.empty()) return reason;
  size_t tail = 0;  // the text DOS builds: a space before each word
  for (size_t i = 0; i < 3; ++i) tail += 1 + words[i].size();
  const size_t others = tail - name.size();
  if (tail > kTailText)
    return "the public name is too long for the DOS command line: " + std::to_string(name.size()) +
           " characters, at most " + std::to_string(kTailText - others) + " here";
  // Only the option's first letter counts: DOS may cut the rest, but not that.
  if (words.size() > 3 && !words[3].empty() && tail + 2 > kTailText)
    return "the public name leaves no room for the option on the DOS command line: at "
           "most " +
           std::to_string(kTailText - others - 2) + " characters with it";
  return {};
}

std::string MapInput(const std::string& path, char letter, std::vector<pc::DriveMount>& mounts) {
  std::error_code error;
  fs::path file = fs::canonical(fs::absolute(path, error), error);
  if (error || !fs::is_regular_file(file, error)) return NowhereName("INPUT");
  std::string dosName;
  fs::path folder = file.parent_path();
  // Read once: the drive starts from the same names.
  std::shared_ptr<const pc::HostFolder> names = pc::ReadHostFolder(folder, folder);
  if (names) dosName = pc::DosNameOf(*names, file.filename().string());
  if (dosName.empty()) return NowhereName("INPUT");
  pc::DriveMount mount;
  mount.letter = letter;
  mount.folder = folder;
  mount.readOnly = true;
  mount.names = names;
  mounts.push_back(mount);
  return std::string(1, letter) + ":\\" + dosName;
}

std::string NowhereName(const char* name) {
  return std::string(1, kNowhereDrive) + ":\\" + name;
}

}  // namespace converter
