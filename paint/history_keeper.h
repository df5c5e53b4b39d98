#pragma once
// What palvoro threw away, kept: a copy of each picture with unsaved changes that the
// program dropped (the stop sign, a new picture, a load, leaving after the close
// question), as a picture file, and of each file a save replaced, byte for byte, in a
// folder of the user's state, $XDG_STATE_HOME/palvoro/recovered. The newest 50 at most,
// never more than 20 MB in all. The program's entry attaches the keeper to the machine's
// discard port and shows the folder to the program as a read-only drive, so a copy loads
// back like any picture. Glue outside the program: palvoro itself never knows of it,
// and nothing that goes wrong here stops what the user asked for; it is reported.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "pc/core/discard_port.h"
#include "pc/machine.h"

namespace paint {

struct HistoryLimits {
  size_t copies = 50;
  uint64_t bytes = 20'000'000;  // 20 MB, all copies together
};

// $XDG_STATE_HOME/palvoro/recovered when XDG_STATE_HOME is an absolute path, else
// $HOME/.local/state/palvoro/recovered; empty when neither is known.
std::filesystem::path RecoveredFolder(const char* xdgStateHome, const char* home);
std::filesystem::path RecoveredFolderOfUser();  // from the environment

class HistoryKeeper {
 public:
  explicit HistoryKeeper(std::filesystem::path folder, HistoryLimits limits = {});

  // Listens on the machine's discard port from now on, and mounts the folder (made when
  // missing) read-only on the first free drive letter after C: and the drives that
  // follow it without a gap, which the file browser's Disk button offers (up to H:).
  // Returns that letter, or 0 when the folder cannot be made or no letter is free.
  // Call before the program counts its drives.
  char Attach(pc::Machine& machine);

  // Writes one copy; any failure is reported, never thrown.
  void Keep(const pc::Discarded& discarded);

  int Kept() const { return kept_; }
  const std::filesystem::path& Folder() const { return folder_; }
  // The one line for standard error at the end of a run in which something was kept,
  // saying where it went and how to load it back; empty otherwise.
  std::string ExitLine(const std::string& programName) const;

  // Each line for standard error (by default: written there at once).
  std::function<void(const std::string&)> report;
  // After each copy written, with its path (the browser build saves its storage then
  // and tells the page).
  std::function<void(const std::filesystem::path&)> afterKeeping;
  // The moment a copy's name gives (local time).
  std::function<std::time_t()> now = [] { return std::time(nullptr); };

 private:
  void Prune(const std::filesystem::path& keep);
  void Fail(const std::string& why);

  std::filesystem::path folder_;
  HistoryLimits limits_;
  char letter_ = 0;
  int kept_ = 0;
};

}  // namespace paint
