/*
 * Hands work about to be lost to the machine's discards listener. It covers the unsaved picture,
 * encoded as a picture file, and the old contents of a file that a save will overwrite. Each path
 * first checks discards.Listening(), so nothing is encoded or read when no one listens.
 * ReadFileToReplace reads through DOS, so it has to run before the new file is written;
 * TellReplacedFile then reports what it read.
 */
#include "paint/discard_notice.h"

#include "files/ilbm_writer.h"
#include "paint/editor.h"

namespace paint {

namespace {

constexpr uint8_t kReadAccess = 0;
constexpr uint8_t kSeekStart = 0, kSeekEnd = 2;
constexpr uint16_t kReadChunk = 32768;

}  // namespace

std::vector<uint8_t> UnsavedPictureBytes(PaintState& state) {
  // No change or no listener gives an empty vector, which TellDiscardedPicture treats as nothing
  // to tell.
  if (!state.pictureChanged || !state.machine.discards.Listening()) return {};
  // A line or box being dragged (the run ended during a drag) is not part of the picture.
  if (state.takeOffRubberBand) {
    state.takeOffRubberBand();
    // Cleared so the band is taken off only once.
    state.takeOffRubberBand = nullptr;
  }
  if (state.viewOnScreen) StoreView(state);
  return files::PictureFileBytes(state.graphics, state.files);
}

void TellDiscardedPicture(pc::Machine& machine, pc::DiscardReason reason,
                          std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  pc::Discarded discarded;
  discarded.reason = reason;
  discarded.bytes = bytes;
  machine.discards.Tell(discarded);
}

void TellDiscardedPicture(PaintState& state, pc::DiscardReason reason) {
  const std::vector<uint8_t> bytes = UnsavedPictureBytes(state);
  TellDiscardedPicture(state.machine, reason, bytes);
}

FileToReplace ReadFileToReplace(pc::Machine& machine, const std::string& dosName) {
  FileToReplace file;
  file.name = dosName;
  if (!machine.discards.Listening()) return file;
  pc::Dos& dos = machine.dos;
  // Any critical error during the read is answered with Fail, so it comes back here as a failed
  // call.
  const pc::CriticalRegistration quiet = dos.InstallCriticalHandler(
      [](const pc::CriticalErrorInfo&) { return pc::CriticalAction::Fail; });
  const auto opened = dos.Open(dosName.c_str(), kReadAccess);
  if (!opened.ok()) {
    // A file we may not read would still be replaced: nothing of it can be kept.
    file.present = file.unreadable = opened.error == pc::DosError::AccessDenied;
    return file;
  }
  file.present = true;
  const uint16_t handle = opened.value;
  const auto size = dos.Seek(handle, kSeekEnd, 0);
  // Too large for the listener, or a size or rewind that fails: marked unreadable without reading
  // any bytes.
  if (!size.ok() || size.value > machine.discards.largestFile ||
      !dos.Seek(handle, kSeekStart, 0).ok()) {
    file.unreadable = true;
  } else {
    file.bytes.resize(size.value);
    // A DOS read takes a 16-bit count, so the file is read in chunks of at most 32768 bytes; 70000
    // bytes take 32768, 32768 and 4432. A zero-byte read stops the loop, which otherwise would not
    // advance.
    for (uint32_t at = 0; at < size.value;) {
      const auto read = dos.Read(handle, file.bytes.data() + at,
                                 uint16_t(std::min<uint32_t>(kReadChunk, size.value - at)));
      if (!read.ok() || read.value == 0) {
        file.unreadable = true;
        break;
      }
      at += read.value;
    }
  }
  dos.Close(handle);
  // Bytes from a partial read are dropped, so an unreadable file is told with none.
  if (file.unreadable) file.bytes.clear();
  return file;
}

void TellReplacedFile(pc::Machine& machine, const FileToReplace& replaced) {
  // A file that was not there replaces nothing. An unreadable one is still told, with its name and
  // the unreadable flag.
  if (!replaced.present) return;
  pc::Discarded discarded;
  discarded.reason = pc::DiscardReason::Save;
  discarded.replacedName = replaced.name;
  discarded.bytes = replaced.bytes;
  discarded.unreadable = replaced.unreadable;
  machine.discards.Tell(discarded);
}

}  // namespace paint
