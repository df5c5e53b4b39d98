/*
 * Keeps a copy of each discarded picture or replaced file in one folder. Attach hooks Keep onto
 * the machine's discard port and mounts the folder read-only on a free drive letter. Keep writes
 * each copy under a hidden temporary name, then places it under a name built from the reason and
 * the local time. Prune then trims the folder to the limits. Only names of the shape Stem builds
 * pass OneOfOurs, so pruning touches nothing else, and kept_ and letter_ feed ExitLine at the end
 * of the run.
 */
#include "paint/history_keeper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "pc/core/enum_table.h"

namespace paint {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSubfolder = "palvoro/recovered";
constexpr const char* kStateBelowHome = ".local/state";
// The file browser's Disk button offers A: to H:.
constexpr char kFirstLetter = 'C', kLastOffered = 'H';
// Names tried per copy: the stem alone, then stem-2 up to stem-100; when all are taken the copy is
// dropped and reported.
constexpr int kNameTries = 100;

// Why a copy was made, as its name begins.
constexpr pc::EnumTable<pc::DiscardReason, const char*> kReasonWords{
    {pc::DiscardReason::Stop, "stop"},         {pc::DiscardReason::NewPicture, "nieuw"},
    {pc::DiscardReason::Load, "laden"},        {pc::DiscardReason::Close, "afsluiten"},
    {pc::DiscardReason::Save, "overschreven"},
};

// "stop-20261213-114205": why, then when, so a listing by name keeps each kind in order.
std::string Stem(pc::DiscardReason reason, std::time_t when) {
  // The stamp is eight date digits, a dash and six time digits, 15 characters, well inside the
  // 32-byte buffer.
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(kReasonWords[reason]) + "-" + stamp;
}

// The last component of a DOS name as DOS shows it: C:\SUB\pic.lbm -> PIC.LBM.
std::string LastComponent(const std::string& dosName) {
  // Cuts after the last backslash, slash or colon; a name with none of them stays whole. Only
  // ASCII a to z are uppercased.
  const size_t cut = dosName.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? dosName : dosName.substr(cut + 1);
  for (char& c : name) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  return name;
}

// A name this keeper gave: a reason word, a date and a time.
bool OneOfOurs(const std::string& name) {
  // A name qualifies when a reason word is followed by 16 characters laid out as Stem writes them:
  // dashes at offsets 0 and 9 of the rest, digits at the other 14. The size check keeps rest[15]
  // in range. Whatever follows, a counter, .lbm or a replaced file's name, is not checked.
  for (pc::DiscardReason reason :
       {pc::DiscardReason::Stop, pc::DiscardReason::NewPicture, pc::DiscardReason::Load,
        pc::DiscardReason::Close, pc::DiscardReason::Save}) {
    const std::string_view word = kReasonWords[reason];
    if (name.size() < word.size() + 16 || name.compare(0, word.size(), word) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(word.size());
    bool digits = rest[0] == '-' && rest[9] == '-';
    for (size_t k : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 10u, 11u, 12u, 13u, 14u, 15u})
      digits = digits && rest[k] >= '0' && rest[k] <= '9';
    if (digits) return true;
  }
  return false;
}

// Loops until every byte is out, retrying a write interrupted by a signal; a write that returns 0
// or fails otherwise ends with false.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Gives the complete file `from` the name `to` unless something has that name (EEXIST);
// 0 or the error. A hard link where the file system has them, else (the browser's file
// system, FAT) a rename that does not replace.
int PlaceUnder(const char* from, const char* to) {
  // A hard link leaves `from` in place, so Keep unlinks the temporary afterwards in every case.
  // Where renameat2 exists, EINVAL or ENOSYS from it falls through to the lstat check and a plain
  // rename.
  if (::link(from, to) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  struct stat existing {};
  if (::lstat(to, &existing) == 0) return EEXIST;
  return ::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace

// Only an absolute XDG_STATE_HOME counts; a relative one falls through to HOME. With HOME=/home/u
// and no XDG_STATE_HOME the result is /home/u/.local/state/palvoro/recovered.
fs::path RecoveredFolder(const char* xdgStateHome, const char* home) {
  if (xdgStateHome && xdgStateHome[0] == '/') return fs::path(xdgStateHome) / kSubfolder;
  if (home && home[0] != '\0') return fs::path(home) / kStateBelowHome / kSubfolder;
  return {};
}

fs::path RecoveredFolderOfUser() {
  return RecoveredFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

HistoryKeeper::HistoryKeeper(fs::path folder, HistoryLimits limits)
    : folder_(std::move(folder)), limits_(limits) {
  report = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

// The port is hooked before anything can fail, so discards are kept even when no drive is mounted.
// Errors from create_directories are ignored; is_directory decides. The letter search starts at C
// and steps past each letter already mounted: C and D taken gives E. Past H it returns 0 and
// letter_ stays 0, so ExitLine gives no drive hint.
char HistoryKeeper::Attach(pc::Machine& machine) {
  machine.discards.largestFile = limits_.bytes;
  machine.discards.keep = [this](const pc::Discarded& discarded) { Keep(discarded); };
  std::error_code error;
  if (folder_.empty() ||
      (fs::create_directories(folder_, error), !fs::is_directory(folder_, error)))
    return 0;
  const std::vector<pc::DriveMount>& drives = machine.Settings().drives;
  char letter = kFirstLetter;
  while (std::any_of(drives.begin(), drives.end(),
                     [&](const pc::DriveMount& d) { return d.letter == letter; })) {
    ++letter;
  }
  if (letter > kLastOffered) return 0;
  pc::DriveMount mount;
  mount.letter = letter;
  mount.folder = folder_;
  mount.readOnly = true;
  machine.dos.Mount(mount);
  letter_ = letter;
  return letter;
}

void HistoryKeeper::Fail(const std::string& why) {
  if (report)
    report("palvoro: kon geen kopie van weggegooid werk bewaren in " + folder_.string() + ": " +
           why);
}

// The function-try-block turns any exception from the filesystem calls or from allocation into a
// report, so it never reaches the machine.
void HistoryKeeper::Keep(const pc::Discarded& discarded) try {
  if (discarded.unreadable) {
    Fail("'" + discarded.replacedName + "' is niet te lezen of te groot");
    return;
  }
  if (folder_.empty()) {
    Fail("geen map (HOME en XDG_STATE_HOME niet gezet)");
    return;
  }
  if (discarded.bytes.size() > limits_.bytes) {
    Fail("'" + discarded.replacedName + "' is groter dan " + std::to_string(limits_.bytes) +
         " bytes");
    return;
  }
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) {
    Fail(error.message());
    return;
  }
  // Written whole under a hidden name first, then linked under its own: a copy that is
  // there is complete, and never takes the place of another.
  std::string temporary = (folder_ / ".bewaren-XXXXXX").string();
  // mkostemp replaces the XXXXXX in `temporary` in place, so the later unlink uses the real name.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    Fail(std::strerror(errno));
    return;
  }
  const bool written = WriteAll(fd, discarded.bytes) && ::fsync(fd) == 0;
  // errno is taken before close can change it; when the write succeeded but close failed, close's
  // errno is reported instead.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    Fail(std::strerror(written ? errno : writeError));
    return;
  }
  const bool save = discarded.reason == pc::DiscardReason::Save;
  const std::string stem = Stem(discarded.reason, now());
  // A replaced file keeps its DOS name after the stem, as in overschreven-<stamp>-PIC.LBM;
  // everything else is a picture file and ends in .lbm.
  const std::string tail = save ? "-" + LastComponent(discarded.replacedName) : ".lbm";
  fs::path kept;
  int placeError = 0;
  for (int n = 1; n <= kNameTries; ++n) {
    // Only EEXIST moves on to the next number; any other error ends the loop and is reported
    // below.
    const fs::path name = folder_ / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + tail);
    placeError = PlaceUnder(temporary.c_str(), name.c_str());
    if (placeError == 0) {
      kept = name;
      break;
    }
    if (placeError != EEXIST) break;
  }
  ::unlink(temporary.c_str());  // gone already when it was renamed
  if (kept.empty()) {
    Fail(std::strerror(placeError));
    return;
  }
  ++kept_;
  // Runs after every copy placed, with the new copy exempt from removal.
  Prune(kept);
  if (afterKeeping) afterKeeping(kept);
} catch (const std::exception& exception) {
  Fail(exception.what());
}

// Oldest first (by time, then name) go, until the newest `copies` fit in `bytes`.
void HistoryKeeper::Prune(const fs::path& keep) {
  struct Copy {
    fs::path path;
    fs::file_time_type time;
    uint64_t bytes;
  };
  std::vector<Copy> copies;
  std::error_code error;
  // A directory error ends the scan with what was gathered; an entry whose time or size cannot be
  // read is left out.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || !OneOfOurs(it->path().filename().string())) continue;
    Copy copy{it->path(), it->last_write_time(entryError), it->file_size(entryError)};
    if (!entryError) copies.push_back(std::move(copy));
  }
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
    return a.time != b.time ? a.time < b.time : a.path < b.path;
  });
  uint64_t total = 0;
  for (const Copy& copy : copies) total += copy.bytes;
  size_t count = copies.size();
  for (const Copy& copy : copies) {
    // Removal goes oldest first and stops once both limits hold; a removal that fails leaves count
    // and total unchanged, so newer copies are tried. With 52 copies and a limit of 50, the two
    // oldest go.
    if (count <= limits_.copies && total <= limits_.bytes) break;
    if (copy.path == keep) continue;
    std::error_code removeError;
    if (fs::remove(copy.path, removeError)) {
      --count;
      total -= copy.bytes;
    }
  }
}

std::string HistoryKeeper::ExitLine(const std::string& programName) const {
  if (kept_ == 0) return {};
  std::string line = programName + ": " + std::to_string(kept_) +
                     (kept_ == 1 ? " kopie" : " kopieën") + " van weggegooid werk bewaard in " +
                     folder_.string();
  // The drive hint appears only when Attach mounted the folder.
  if (letter_ != 0) line += std::string(" (terug te laden via Disk, station ") + letter_ + ":)";
  return line;
}

}  // namespace paint
