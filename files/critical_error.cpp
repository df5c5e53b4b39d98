#include "files/critical_error.h"

#include <array>

#include "files/alert_box.h"

namespace files {

namespace {

constexpr std::array<const char*, kDosMessageCount> kDosMessages = {
    "00h Schrijfbeveiliging staat aan!",
    "01h Onbekende unit voor driver",
    "02h Drive niet klaar!",
    "03h Onbekend kommando gegeven aan driver!",
    "04h Data fout (slechte CRC)",
    "05h bad device driver request structure length",
    "06h Seek fout!",
    "07h Onbekend media type!",
    "08h Sektor niet gevonden!",
    "09h Printer heeft geen papier meer!",
    "0Ah Schrijf fout!",
    "0Bh Lees fout",
    "0Ch Algemene failure",
    "0Dh (DOS 3+) sharing violation",
    "0Eh (DOS 3+) lock violation",
    "0Fh Foutieve diskette wissel!",
    "10h (DOS 3+) FCB unavailable",
    "11h (DOS 3+) sharing buffer overflow",
    "12h (DOS 4+) code page mismatch",
    "13h (DOS 4+) Geen invoer meer!",
    "14h (DOS 4+) Te weinig schijfruimte!",
    "15h Onbekende fout!",
};

constexpr const char* kSystemErrorTitle = "Systeemfout!";
constexpr const char* kNoAccess = "\a\aGeen toegang tot schijfeenheid :\a\a$";
constexpr const char* kPressAKey = "\n\rDRUK OP EEN TOETS OM VERDER TE GAAN!$";
constexpr uint8_t kFirstCountedDrive = 3;  // C: in the drive parameter block call
constexpr uint8_t kLastDrive = 26;         // Z:

}  // namespace

const char* DosErrorMessage(uint8_t code) {
  return kDosMessages[code < kDosMessageCount ? code : kDosMessageCount - 1];
}

pc::CriticalAction CriticalErrorHandler(ui::Input& in, FileState& state, uint8_t code) {
  // After the reset the pointer is hidden whatever it was; show and hide leave the
  // counter where exactly one ShowPointer makes it visible again.
  ui::ResetMouse(in);
  ui::ShowPointer(in);
  ui::HidePointer(in);
  state.criticalErrorFlag = kCriticalErrorRaised;
  AlertBox(in, state, kSystemErrorTitle, DosErrorMessage(code));
  return pc::CriticalAction::Fail;
}

pc::CriticalAction StartupErrorHandler(pc::Machine& machine, uint8_t drive) {
  machine.dos.StringOutput(kNoAccess);
  machine.dos.CharacterOutput(uint8_t('A' + drive));
  machine.dos.StringOutput(kPressAKey);
  machine.keyboard.ReadKey();
  return pc::CriticalAction::Fail;
}

uint8_t CountDrives(pc::Machine& machine) {
  uint8_t count = 0;
  for (uint8_t drive = kFirstCountedDrive; drive <= kLastDrive; ++drive) {
    if (!machine.dos.DriveParameterBlock(drive).ok()) break;
    ++count;
  }
  return count;
}

pc::CriticalHandler MakeCriticalErrorHandler(ui::Input& in, FileState& state) {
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
