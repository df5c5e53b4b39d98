/*
 * Runs the title menu's load and save flows. LoadAction loops between the file browser and the
 * ILBM reader until a picture loads or the user cancels, showing each refusal in the browser's
 * panel. SaveAction asks for a name, reads the file that would be replaced, saves, and hands the
 * old file to the discard port only when the save was written.
 */
#include "paint/load_save_actions.h"

#include "files/dialog_drawing.h"
#include "files/file_browser.h"
#include "files/file_name_entry.h"
#include "files/ilbm_reader.h"
#include "files/ilbm_writer.h"
#include "paint/discard_notice.h"
#include "pc/core/enum_table.h"

namespace paint {

namespace {

// LoadErrorBox looks up the failed load's status here; each status has one message.
constexpr pc::EnumTable<files::LoadStatus, const char*> kLoadErrorMessages{
    {files::LoadStatus::CannotOpen, "Kan bestand niet openen!"},
    {files::LoadStatus::NoMemory, "Te weinig geheugen om bestand te openen"},
    {files::LoadStatus::TooBig, "Sorry, dit bestand is te groot!"},
    {files::LoadStatus::NotIlbm, "Dit is geen LBM-bestand!"},
    {files::LoadStatus::Compressed, "Sorry, dit is een gekomprimeerd LBM-bestand!"},
    {files::LoadStatus::NotSixteenColours, "Sorry, dit is geen 16-kleuren LBM-bestand!"},
};
constexpr const char* kPressAKey = "Druk op een toets om verder te gaan!";
constexpr files::BoxRect kPanelInterior = {201, 177, 578, 335};
constexpr uint8_t kMessageColumn = 26, kMessageRow = 12, kPressRow = 14;
// Passed to LoadIlbm, which by the header's account clears the buffers only for a file that loads.
constexpr files::ClearFirst kClearToWhite = {true, 0xFF};

// The refusal in the browser's message panel, which is still on the screen.
void LoadErrorBox(ui::Input& in, files::LoadStatus status) {
  ui::HidePointer(in);
  files::DrawLookBox(in.g, kPanelInterior, files::kFlatGrey);
  files::TextAt(in.g, kMessageColumn, kMessageRow, kLoadErrorMessages[status]);
  files::TextAt(in.g, kMessageColumn, kPressRow, kPressAKey);
  ui::ShowPointer(in);
  // Blocks until a key is pressed, so the message stays up before the browser opens again.
  in.g.machine.keyboard.ReadKey();
}

}  // namespace

ActionResult LoadAction(ui::Input& in, files::FileState& files, uint8_t driveCount,
                        ui::HitTable& menuButtons) {
  ui::HidePointer(in);
  for (;;) {
    if (files::BrowseForPicture(in, files, driveCount, menuButtons) ==
        files::BrowseResult::Cancelled) {
      return ActionResult::BackToMenu;
    }
    // A refused file goes back to the top of the loop, so the browser reopens with the picture
    // untouched.
    files::LoadResult result = files::LoadIlbm(in.g.machine, files.loadTarget, files.pictureSize,
                                               files.fileNameBuffer.data(), kClearToWhite);
    if (result.ok()) return ActionResult::OpenEditor;
    LoadErrorBox(in, result.error());
  }
}

ActionResult SaveAction(ui::Input& in, files::FileState& files, bool* saved) {
  ui::HidePointer(in);
  if (files::EnterFileName(in.g, files) == files::EntryResult::Cancelled) {
    return ActionResult::BackToMenu;
  }
  // What the save will replace, read while it is still there; kept once it is replaced.
  const FileToReplace old =
      ReadFileToReplace(in.g.machine, files::WithPictureExtension(files.fileNameBuffer.data()));
  // `old` was read before this call, so it holds the previous contents; the editor follows whether
  // or not the save was written.
  const bool written = files::SavePicture(in, files);
  if (written) TellReplacedFile(in.g.machine, old);
  if (saved) *saved = written;
  return ActionResult::OpenEditor;
}

}  // namespace paint
