/*
 * Runs the load dialog as a small step machine: Run loops over a Step value, and each step draws
 * its part, polls a key and a button in turn, and returns the step to go to next. The names live
 * as 14-byte records in the block at listSegment, filled by List through DOS FindFirst and
 * FindNext with searchRecord as the DTA. The file and directory pages share that block and the
 * browserButtons table, which ShowPage sizes to the page shown. The drive step works on
 * driveButtons. CriticalErrorFlag is cleared before a listing and tested after it, and
 * BrowseForPicture selects the caller's table again whichever step ended the run.
 */
#include "files/file_browser.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "files/dialog_drawing.h"
#include "graphics/text.h"
#include "pc/bios/bios_data_area.h"

namespace files {

namespace {

// Pixel corners: the raised and sunken edges of the dialog, the panel right of the names, and the
// list area that is cleared before a directory listing.
constexpr BoxRect kDialogOuter = {80, 134, 584, 346};
constexpr BoxRect kDialogInner = {82, 136, 582, 344};
constexpr BoxRect kPanel = {200, 176, 579, 336};
constexpr BoxRect kPanelInterior = {201, 177, 578, 335};
constexpr BoxRect kListArea = {83, 176, 190, 343};

// Indices into kBrowserRects and values of browserButtons.result: 0 and 1 are the header buttons,
// and from 2 on come the ten name rows, each 16 pixels below the last.
constexpr int kDirectoryButton = 0, kDiskButton = 1, kFirstNameButton = 2;
constexpr std::array<ui::HitRect, kFirstNameButton + kPageSize> kBrowserRects = {{
    {460, 144, 580, 158},
    {330, 144, 450, 158},
    {85, 176, 188, 190},
    {85, 192, 188, 206},
    {85, 208, 188, 222},
    {85, 224, 188, 238},
    {85, 240, 188, 254},
    {85, 256, 188, 270},
    {85, 272, 188, 286},
    {85, 288, 188, 302},
    {85, 304, 188, 318},
    {85, 320, 188, 334},
}};
// Eight buttons, 40 pixels apart, for A: to H:; a button's index is its drive number.
constexpr std::array<ui::HitRect, kMaxDrivesOffered> kDriveRects = {{
    {210, 224, 240, 238},
    {250, 224, 280, 238},
    {290, 224, 320, 238},
    {330, 224, 360, 238},
    {370, 224, 400, 238},
    {410, 224, 440, 238},
    {450, 224, 480, 238},
    {490, 224, 520, 238},
}};

struct PlacedText {
  uint8_t column, row;
  const char* text;
};
constexpr PlacedText kTitle = {11, 9, "Openen van een bestand ..."};
constexpr PlacedText kDiskLabel = {42, 9, "Disk"};
constexpr PlacedText kDirectoryLabel = {58, 9, "Directory"};
constexpr PlacedText kFilePrompt = {26, 14,
                                    "Selekteer een bestand met de muis ..."
                                    "\xFF"
                                    "\xFF"
                                    "Gebruik <PageUp> & <PageDown> om een"
                                    "\xFF"
                                    "volgende pagina te bekomen."};
constexpr PlacedText kDirectoryPrompt = {26, 14,
                                         "Selekteer een directory met de muis ..."
                                         "\xFF"
                                         "\xFF"
                                         "Gebruik <PageUp> & <PageDown> om een"
                                         "\xFF"
                                         "volgende pagina te bekomen."};
constexpr PlacedText kDrivePrompt = {27, 12, "Selekteer een drive met de muis ..."};
constexpr PlacedText kChangingDirectory = {26, 14,
                                           "Wacht even ..."
                                           "\xFF"
                                           "\xFF"
                                           "Veranderen van dir."};
constexpr PlacedText kLoading = {26, 14,
                                 "Wacht even ..."
                                 "\xFF"
                                 "\xFF"
                                 "Inladen van het bestand."};
// Name k of a page goes on row 11 + k. Drive letter i goes at column 28 + 5 * i, so C: (i = 2) is
// at column 38.
constexpr uint8_t kNameColumn = 11, kFirstNameRow = 11;
constexpr uint8_t kDriveLetterColumn = 28, kDriveLetterStep = 5, kDriveLetterRow = 14;

constexpr const char* kPicturePattern = "*.LBM";
constexpr const char* kAllPattern = "*.*";
constexpr uint16_t kOrdinaryFiles = 0;
// The 12 name bytes of the DTA, followed by two zeros, fill a 14-byte record, so even a full
// 12-character name ends in a zero.
constexpr int kListedNameBytes = 12;

// The top two bits of the equipment word's low byte.
constexpr uint8_t kFloppyCountBits = 0xC0;

enum class Listing { Pictures, Directories };
enum class Key { None, Escape, PageDown, PageUp };

// One call of the browser: the name list in its block and the page shown.
class Browser {
 public:
  // g_ is the input layer's own graphics, so the dialog and the pointer draw on the same screen.
  Browser(ui::Input& in, FileState& state, uint8_t driveCount)
      : in_(in), g_(in.g), state_(state), driveCount_(driveCount) {}

  BrowseResult Run();

 private:
  enum class Step { ListPictures, FilePage, DriveChoice, DirectoryPage, Chosen, Cancelled };

  Step FilePage();
  Step DriveChoice();
  Step DirectoryPage();
  Step ChooseFile(int index);

  void List(Listing listing);
  void DrawLayout();
  void ShowPage();
  void ClearPanel() { DrawLookBox(g_, kPanelInterior, kFlatGrey); }
  void Write(const PlacedText& text) { TextAt(g_, text.column, text.row, text.text); }
  void SelectBrowserTable();
  bool ListDirectoryPage();
  Key PollKey();
  int PollButton();
  bool OneFloppy();
  char* Record(int index) {
    return reinterpret_cast<char*>(g_.machine.memory.At(state_.listSegment)) +
           index * kNameRecordBytes;
  }

  ui::Input& in_;
  graphics::Graphics& g_;
  FileState& state_;
  uint8_t driveCount_;
  int count_ = 0;
  int pageStart_ = 0;
};

// Only Chosen and Cancelled leave the loop. ListPictures is the only place that relists pictures,
// and it selects the browser table again, because the drive step and a critical error select other
// tables.
BrowseResult Browser::Run() {
  Step step = Step::ListPictures;
  for (;;) {
    switch (step) {
      case Step::ListPictures:
        List(Listing::Pictures);
        pageStart_ = 0;
        SelectBrowserTable();
        step = Step::FilePage;
        break;
      case Step::FilePage:
        step = FilePage();
        break;
      case Step::DriveChoice:
        step = DriveChoice();
        break;
      case Step::DirectoryPage:
        step = DirectoryPage();
        break;
      case Step::Chosen:
        return BrowseResult::Chosen;
      case Step::Cancelled:
        return BrowseResult::Cancelled;
    }
  }
}

// Each call redraws the whole dialog, so a page turn just returns FilePage. Clearing the flag here
// is what lets ListDirectoryPage tell a new critical error from an old one.
Browser::Step Browser::FilePage() {
  ui::HidePointer(in_);
  state_.criticalErrorFlag = 0;
  DrawLayout();
  Write(kFilePrompt);
  ShowPage();
  for (;;) {
    switch (PollKey()) {
      case Key::Escape:
        return Step::Cancelled;
      case Key::PageDown:
        // With count_ = 25, pages start at 0, 10 and 20: PageDown from 10 goes to 20 (20 < 25),
        // but from 20 it stays (30 < 25 fails).
        if (pageStart_ + kPageSize < count_) {
          pageStart_ += kPageSize;
          return Step::FilePage;
        }
        break;
      case Key::PageUp:
        if (pageStart_ >= kPageSize) {
          pageStart_ -= kPageSize;
          return Step::FilePage;
        }
        break;
      case Key::None:
        break;
    }
    // Key and button are polled alternately without blocking, so either can act first.
    int hit = PollButton();
    if (hit == kDirectoryButton) return Step::DirectoryPage;
    if (hit == kDiskButton) return Step::DriveChoice;
    // On the page from 10, name button 2 (hit 4) chooses record 12.
    if (hit >= kFirstNameButton) return ChooseFile(pageStart_ + hit - kFirstNameButton);
  }
}

Browser::Step Browser::ChooseFile(int index) {
  // All 14 bytes, the zeros included, go into the 31-byte name buffer, so the name arrives
  // terminated.
  std::memcpy(state_.fileNameBuffer.data(), Record(index), kNameRecordBytes);
  ui::HidePointer(in_);
  ClearPanel();
  Write(kLoading);
  ui::ShowPointer(in_);
  return Step::Chosen;
}

Browser::Step Browser::DriveChoice() {
  ui::HidePointer(in_);
  ClearPanel();
  Write(kDrivePrompt);
  // A: and B: plus the counted drives, capped at eight: driveCount 3 gives five buttons (A: to
  // E:), and driveCount 7 gives eight.
  int offered = std::min(2 + int(driveCount_), kMaxDrivesOffered);
  // Rebuilt on each visit, so the hit test covers only the buttons offered.
  state_.driveButtons.rects.assign(kDriveRects.begin(), kDriveRects.begin() + offered);
  ui::SelectHitTable(in_, state_.driveButtons);
  for (int i = 0; i < offered; ++i) {
    ui::DrawRaisedFrame(in_, i);
    graphics::SetCursor(g_, kDriveLetterRow, uint8_t(kDriveLetterColumn + kDriveLetterStep * i));
    g_.machine.video.WriteCharAttr(uint8_t('A' + i), graphics::kTextAttribute, 1);
  }
  int drive;
  // Spins until a drive is hit; keys are flushed on each pass, so Esc has no effect in this step.
  for (;;) {
    ui::ShowPointer(in_);
    ui::FlushKeyboard(in_);
    ui::HitTest(in_);
    drive = state_.driveButtons.result;
    if (drive != -1) break;
  }
  ui::DrawSunkenFrame(in_, drive);
  // When the equipment word shows one floppy, choosing B: selects drive 0.
  if (drive == 1 && OneFloppy()) drive = 0;
  ui::WaitForRelease(in_);
  // ListPictures then lists the new drive's current directory from page 0.
  g_.machine.dos.SelectDrive(uint8_t(drive));
  return Step::ListPictures;
}

// Listing subdirectories overwrites the picture names in the shared block. A way back to the file
// page either goes through ListPictures (Esc, a new directory, a drive) or, after a critical
// error, shows the empty list that ListDirectoryPage leaves.
Browser::Step Browser::DirectoryPage() {
  ui::HidePointer(in_);
  ClearPanel();
  Write(kDirectoryPrompt);
  pageStart_ = 0;
  if (!ListDirectoryPage()) return Step::FilePage;
  for (;;) {
    switch (PollKey()) {
      case Key::Escape:
        return Step::ListPictures;
      case Key::PageDown:
        if (pageStart_ + kPageSize < count_) {
          pageStart_ += kPageSize;
          if (!ListDirectoryPage()) return Step::FilePage;
        }
        break;
      case Key::PageUp:
        if (pageStart_ >= kPageSize) {
          pageStart_ -= kPageSize;
          if (!ListDirectoryPage()) return Step::FilePage;
        }
        break;
      case Key::None:
        break;
    }
    int hit = PollButton();
    if (hit == kDiskButton) return Step::DriveChoice;
    // Directory again relists from the disk and shows the page at the current pageStart_.
    if (hit == kDirectoryButton) {
      ui::HidePointer(in_);
      ClearPanel();
      Write(kDirectoryPrompt);
      if (!ListDirectoryPage()) return Step::FilePage;
    } else if (hit >= kFirstNameButton) {
      // The record, with its zeros, becomes the zero-terminated name given to ChangeDirectory.
      std::memcpy(state_.directoryName.data(), Record(pageStart_ + hit - kFirstNameButton),
                  kNameRecordBytes);
      ui::HidePointer(in_);
      ClearPanel();
      Write(kChangingDirectory);
      if (g_.machine.dos.ChangeDirectory(state_.directoryName.data()).ok()) {
        return Step::ListPictures;
      }
      // A failed change rings the bell.
      g_.machine.dos.CharacterOutput(pc::ascii::kBell);
      ui::ShowPointer(in_);
      // Stay in the directory page. A critical error during the change has drawn its box
      // over the dialog and selected its own table: draw the dialog anew.
      state_.criticalErrorFlag = 0;
      SelectBrowserTable();
      ui::HidePointer(in_);
      DrawLayout();
      Write(kDirectoryPrompt);
      if (!ListDirectoryPage()) return Step::FilePage;
    }
  }
}

// Lists the subdirectories and shows the page from pageStart_. After a critical error
// during the listing the page is not shown: the list is emptied and the caller goes back
// to the file page.
bool Browser::ListDirectoryPage() {
  ui::HidePointer(in_);
  // Only the list area is cleared; the panel's prompt stays.
  DrawLookBox(g_, kListArea, kFlatGrey);
  List(Listing::Directories);
  // The flag was cleared when the file page was drawn or at the last retry, so a raised flag means
  // an error during this listing.
  if (state_.criticalErrorFlag != 0) {
    SelectBrowserTable();
    count_ = 0;
    pageStart_ = 0;
    return false;
  }
  ShowPage();
  return true;
}

// Appends matches in the order DOS returns them. A directory with more names than the
// list holds shows the first 4681.
void Browser::List(Listing listing) {
  pc::Dos& dos = g_.machine.dos;
  // FindFirst and FindNext write each match into searchRecord, which the loop reads at the DTA's
  // attribute and name offsets.
  dos.SetDta(state_.searchRecord.data());
  count_ = 0;
  bool pictures = listing == Listing::Pictures;
  // A search with the directory attribute also returns ordinary files, hence the attribute test
  // below; a picture search with attribute 0 returns ordinary files only.
  auto found = dos.FindFirst(pictures ? kPicturePattern : kAllPattern,
                             pictures ? kOrdinaryFiles : pc::attr::kDirectory);
  // Stops at the first failing find (no more matches or an error) or when the block is full.
  while (found.ok() && count_ < kNameListCapacity) {
    const uint8_t* entry = state_.searchRecord.data();
    // A directory entry is kept only when its attribute byte equals the directory bit alone.
    if (pictures || entry[pc::dta::kAttribute] == pc::attr::kDirectory) {
      char* record = Record(count_);
      std::memcpy(record, entry + pc::dta::kName, kListedNameBytes);
      record[kListedNameBytes] = 0;
      record[kListedNameBytes + 1] = 0;
      ++count_;
    }
    found = dos.FindNext();
  }
}

void Browser::DrawLayout() {
  DrawLookBox(g_, kDialogOuter, kRaisedGrey);
  DrawLookBox(g_, kDialogInner, kSunkenGrey);
  DrawLookBox(g_, kPanel, kSunkenGrey);
  Write(kTitle);
  Write(kDiskLabel);
  Write(kDirectoryLabel);
}

// The names from pageStart_ and a button for each; only the shown names are buttons.
void Browser::ShowPage() {
  // A full page shows 10. The page from 20 of 25 names shows 5, and with count_ 0 nothing is
  // shown.
  int shown = std::min(kPageSize, count_ - pageStart_);
  for (int k = 0; k < shown; ++k) {
    TextAt(g_, kNameColumn, uint8_t(kFirstNameRow + k), Record(pageStart_ + k));
  }
  // The table holds 2 + shown buttons, so a click on an empty name row gives no hit.
  state_.browserButtons.rects.assign(kBrowserRects.begin(),
                                     kBrowserRects.begin() + kFirstNameButton + shown);
  for (int i = 0; i < kFirstNameButton + shown; ++i) ui::DrawRaisedFrame(in_, i);
}

void Browser::SelectBrowserTable() {
  ui::SelectHitTable(in_, state_.browserButtons);
}

// A key is read only when one is waiting; keys other than these are read and dropped.
Key Browser::PollKey() {
  // The pointer is shown on every poll; steps hide it before drawing.
  ui::ShowPointer(in_);
  pc::KeyboardBios& keyboard = g_.machine.keyboard;
  if (!keyboard.KeyWaiting()) return Key::None;
  pc::Key key = keyboard.ReadKey();
  if (key.character == pc::ascii::kEscape) return Key::Escape;
  if (key.character == 0 && key.scan == pc::scan::kPageDown) return Key::PageDown;
  if (key.character == 0 && key.scan == pc::scan::kPageUp) return Key::PageUp;
  return Key::None;
}

// The button clicked, once released, or -1 when none is pressed.
int Browser::PollButton() {
  ui::HitTest(in_);
  int hit = state_.browserButtons.result;
  if (hit == -1) return -1;
  // The pressed look, then waiting for release, makes one click count once.
  ui::DrawSunkenFrame(in_, hit);
  ui::WaitForRelease(in_);
  return hit;
}

// Both floppy-count bits clear in the BIOS equipment word: one floppy drive.
bool Browser::OneFloppy() {
  const uint8_t* word = g_.machine.memory.At(pc::bda::kSegment, pc::bda::kEquipment);
  return (word[0] & kFloppyCountBits) == 0;
}

}  // namespace

BrowseResult BrowseForPicture(ui::Input& in, FileState& state, uint8_t driveCount,
                              ui::HitTable& menuButtons) {
  // Whatever step ended the run, the menu's table is current again before returning.
  BrowseResult result = Browser(in, state, driveCount).Run();
  ui::SelectHitTable(in, menuButtons);
  return result;
}

}  // namespace files
