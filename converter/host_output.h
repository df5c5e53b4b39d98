#pragma once
// The output file on the host side. The program writes its output under a fresh
// temporary 8.3 name in the folder of the file asked for; only a complete conversion
// puts it in place, in one rename, so a failed or interrupted run never leaves a cut
// file and never harms what stood under the output name.
//
// - A symbolic link is written through: the file it leads to is replaced (or created,
//   for a dangling link), and the link stays a link. A link that another user put in a
//   shared sticky folder is not followed (host_path_walk.h).
// - Where the path leads is settled once, at the start; if it leads elsewhere by the
//   time the file is to be put in place, the output is refused, and the rename itself
//   works in the folder opened at the start.
// - The input file is never replaced, under whatever name or link it is reached.
// - What cannot be replaced by a file is refused, before the run and again at the
//   moment of the rename: a directory, a pipe, a socket, a device, and an existing file
//   that may not be written (as DOS refuses to create over a read-only file).
// - A replaced file keeps its permission bits; a new one gets those a new file gets.
#include <filesystem>
#include <string>

#include "converter/host_path_walk.h"

namespace converter {

// The refusals, in the program's bilingual style (Dutch line, CR, English line).
constexpr const char* kOutputIsDirectory =
    "Sorry, dit is een map en geen bestand ...\rSorry, this is a directory, not a file ...";
constexpr const char* kOutputNotRegular =
    "Sorry, dit is geen gewoon bestand ...\rSorry, this isn't a regular file ...";
constexpr const char* kOutputReadOnly =
    "Sorry, dit bestand is alleen-lezen ...\rSorry, this file is read-only ...";
constexpr const char* kOutputIsInput =
    "Sorry, dit is het te lezen bestand zelf ...\rSorry, this is the input file itself ...";
constexpr const char* kOutputLinkNotFollowed =
    "Sorry, deze koppeling volg ik niet ...\rSorry, I do not follow this link ...";
constexpr const char* kOutputMoved =
    "Sorry, het pad leidt intussen elders heen ...\rSorry, the path leads elsewhere now ...";

class HostOutput {
 public:
  HostOutput() = default;
  HostOutput(const HostOutput&) = delete;
  HostOutput& operator=(const HostOutput&) = delete;
  ~HostOutput() { Discard(); }

  // Looks up the host path `path` and remembers which file the path `input` names (it
  // may not be the output). False when it leads to no folder to write in (a missing
  // folder, a loop of links): there is nothing to put in place. A link that may not be
  // followed is located, and refused by Refusal().
  bool Locate(const std::string& path, const std::string& input = {});
  // The refusal of what stands at the output now, or nullptr when a file may be put
  // there; `detail` says what it is, for standard error.
  const char* Refusal(std::string& detail) const;
  // Takes a temporary name that the folder shows neither as a name nor as an alias, in
  // any letter case, and creates the file empty so that nothing else takes it.
  bool ReserveTemporary();

  const std::filesystem::path& Folder() const { return target_.folderPath; }
  const std::string& TemporaryName() const { return temporaryName_; }
  const std::filesystem::path& TemporaryPath() const { return temporary_; }

  // Puts the written temporary file in place. Returns nullptr when it is there, else
  // the text for the program's failure window, after a line on standard error.
  const char* Place();
  // Removes the temporary file unless it was put in place.
  void Discard();

 private:
  std::string asked_;           // the path as the user gave it
  WalkedPath target_;           // where it leads: the file to replace or create
  std::string unfollowedLink_;  // the link it would need to follow, if that is refused
  bool inputKnown_ = false;
  dev_t inputDevice_ = 0;
  ino_t inputInode_ = 0;
  std::filesystem::path temporary_;
  std::string temporaryName_;
  bool placed_ = false;
};

}  // namespace converter
