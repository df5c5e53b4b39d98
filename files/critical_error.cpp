/*
 * Turns DOS critical errors into messages for the user. While the program runs, the handler shows
 * the error's text in an alert box, sets the file state's flag and answers Fail. During startup,
 * the handler writes a text-mode line naming the drive and waits for a key. Each handler is
 * wrapped in a callback that takes the code or drive from the error info.
 */
#include "files/critical_error.h"

#include "files/alert_box.h"

namespace files {

namespace {

constexpr pc::EnumTable<pc::CriticalCode, const char*> kDosMessages{
    {pc::CriticalCode::WriteProtected, "00h Schrijfbeveiliging staat aan!"},
    {pc::CriticalCode::UnknownUnit, "01h Onbekende unit voor driver"},
    {pc::CriticalCode::DriveNotReady, "02h Drive niet klaar!"},
    {pc::CriticalCode::UnknownCommand, "03h Onbekend kommando gegeven aan driver!"},
    {pc::CriticalCode::DataError, "04h Data fout (slechte CRC)"},
    {pc::CriticalCode::BadRequestLength, "05h bad device driver request structure length"},
    {pc::CriticalCode::SeekError, "06h Seek fout!"},
    {pc::CriticalCode::UnknownMedia, "07h Onbekend media type!"},
    {pc::CriticalCode::SectorNotFound, "08h Sektor niet gevonden!"},
    {pc::CriticalCode::OutOfPaper, "09h Printer heeft geen papier meer!"},
    {pc::CriticalCode::WriteFault, "0Ah Schrijf fout!"},
    {pc::CriticalCode::ReadFault, "0Bh Lees fout"},
    {pc::CriticalCode::GeneralFailure, "0Ch Algemene failure"},
    {pc::CriticalCode::SharingViolation, "0Dh (DOS 3+) sharing violation"},
    {pc::CriticalCode::LockViolation, "0Eh (DOS 3+) lock violation"},
    {pc::CriticalCode::InvalidDiskChange, "0Fh Foutieve diskette wissel!"},
    {pc::CriticalCode::FcbUnavailable, "10h (DOS 3+) FCB unavailable"},
    {pc::CriticalCode::SharingBufferOverflow, "11h (DOS 3+) sharing buffer overflow"},
    {pc::CriticalCode::CodePageMismatch, "12h (DOS 4+) code page mismatch"},
    {pc::CriticalCode::OutOfInput, "13h (DOS 4+) Geen invoer meer!"},
    {pc::CriticalCode::DiskFull, "14h (DOS 4+) Te weinig schijfruimte!"},
};
constexpr const char* kUnknownError = "15h Onbekende fout!";

constexpr const char* kSystemErrorTitle = "Systeemfout!";
// The '$' ends the text for DOS string output.
constexpr const char* kNoAccess = "\a\aGeen toegang tot schijfeenheid :\a\a$";
constexpr const char* kPressAKey = "\n\rDRUK OP EEN TOETS OM VERDER TE GAAN!$";
constexpr uint8_t kFirstCountedDrive = 3;  // C: in the drive parameter block call
constexpr uint8_t kLastDrive = 26;         // Z:

}  // namespace

// Codes at or past the table size get the unknown-error text instead of reading past the table.
const char* DosErrorMessage(pc::CriticalCode code) {
  return size_t(code) < kDosMessages.kSize ? kDosMessages[code] : kUnknownError;
}

pc::CriticalAction CriticalErrorHandler(ui::Input& in, FileState& state, pc::CriticalCode code) {
  // After the reset the pointer is hidden whatever it was; show and hide leave the
  // counter where exactly one ShowPointer makes it visible again.
  ui::ResetMouse(in);
  ui::ShowPointer(in);
  ui::HidePointer(in);
  state.criticalErrorFlag = kCriticalErrorRaised;
  AlertBox(in, state, kSystemErrorTitle, DosErrorMessage(code));
  // Fail makes the DOS call that met the error return an error to its caller, with no retry.
  return pc::CriticalAction::Fail;
}

pc::CriticalAction StartupErrorHandler(pc::Machine& machine, uint8_t drive) {
  machine.dos.StringOutput(kNoAccess);
  // Drive 0 is A:, so drive 2 prints C.
  machine.dos.CharacterOutput(uint8_t('A' + drive));
  machine.dos.StringOutput(kPressAKey);
  machine.keyboard.ReadKey();
  return pc::CriticalAction::Fail;
}

uint8_t CountDrives(pc::Machine& machine) {
  uint8_t count = 0;
  // Counting stops at the first drive without a parameter block, so later drives after a gap are
  // not counted. With C: to E: present and F: missing, the count is 3.
  for (uint8_t drive = kFirstCountedDrive; drive <= kLastDrive; ++drive) {
    if (!machine.dos.DriveParameterBlock(drive).ok()) break;
    ++count;
  }
  return count;
}

pc::CriticalHandler MakeCriticalErrorHandler(ui::Input& in, FileState& state) {
  // The callback keeps references to in and state, so both must outlive the registration.
  return [&in, &state](const pc::CriticalErrorInfo& info) {
    return CriticalErrorHandler(in, state, info.code);
  };
}

pc::CriticalHandler MakeStartupErrorHandler(pc::Machine& machine) {
  return [&machine](const pc::CriticalErrorInfo& info) {
    return StartupErrorHandler(machine, info.drive);
  };
}

pc::CriticalRegistration InstallCriticalHandler(pc::Machine& machine, pc::CriticalHandler handler) {
  return machine.dos.InstallCriticalHandler(std::move(handler));
}

}  // namespace files
