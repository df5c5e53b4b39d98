#pragma once
// What a program tells whoever keeps its history just before it throws work away for
// good: a picture with unsaved changes that it drops (the stop sign, a new picture, a
// load, leaving after the close question), or a file that a save is about to replace.
// The keeper is set by the program's entry and lives outside the PC; the program goes on
// the same whatever becomes of the copy, and without a keeper makes none.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "pc/core/enum_table.h"

namespace pc {

enum class DiscardReason : uint8_t { Stop, NewPicture, Load, Close, Save };
constexpr EnumBounds<DiscardReason> Bounds(DiscardReason) {
  return {DiscardReason::Stop, DiscardReason::Save};
}

struct Discarded {
  DiscardReason reason = DiscardReason::Stop;
  // Save: the DOS name of the file replaced (C:\PIC.LBM); empty for a drawing.
  std::string replacedName;
  // The whole file: the drawing as a picture file, or the replaced file as it was.
  std::span<const uint8_t> bytes;
  // Save: the replaced file could not be read (or is larger than `largestFile`), so
  // there is nothing to keep; the keeper reports it.
  bool unreadable = false;
};

struct DiscardPort {
  // Set by the keeper; unset, nothing is kept and nothing needs to be made.
  std::function<void(const Discarded&)> keep;
  // The largest file the keeper can take; a program need not read a larger one.
  uint64_t largestFile = 0;

  bool Listening() const { return bool(keep); }
  void Tell(const Discarded& discarded) const {
    if (keep) keep(discarded);
  }
};

}  // namespace pc
