#pragma once
// The picture-file side of the paint program's state: the shared name buffer, the
// critical-error flag, the message boxes' and the browser's button tables, the name
// list's block, and the reader's destination. The paint program keeps one FileState in
// its state object for the whole run and passes it with the input layer.
#include <array>
#include <cstdint>

#include "files/ilbm_header.h"
#include "files/ilbm_reader.h"
#include "ui/input.h"

namespace files {

constexpr int kFileNameBytes = 31;  // 30 typed characters and the terminating zero
constexpr int kNameRecordBytes = 14;
constexpr int kSearchRecordBytes = 43;
constexpr uint8_t kCriticalErrorRaised = 0xFF;

struct FileState {
  FileState();

  // FileNameBuffer: the zero-terminated name of the picture to load or save, relative to
  // the current drive and directory.
  std::array<char, kFileNameBytes> fileNameBuffer{};
  // CriticalErrorFlag: raised (FFh) by the critical-error handler each time it runs.
  uint8_t criticalErrorFlag = 0;

  ui::HitTable okButton;        // the message boxes' one button
  ui::HitTable browserButtons;  // Directory, Disk and the names of the page shown
  ui::HitTable driveButtons;    // A:, B: and the counted drives

  // The name list: a 64 KiB block that start-up allocates (4096 paragraphs) and keeps.
  uint16_t listSegment = 0;
  std::array<uint8_t, kSearchRecordBytes> searchRecord{};  // the DTA while listing
  std::array<char, kNameRecordBytes> directoryName{};

  // The reader's destination and the size of the picture last loaded.
  PictureSize pictureSize;
  LoadTarget loadTarget;

  // The writer's header; only its colour map changes from one save to the next.
  IlbmHeader headerTemplate;
};

}  // namespace files
