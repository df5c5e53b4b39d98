#pragma once
// DOS errors in test messages by name and number ("FileNotFound (02h)"), for failures
// and for the text streamed after a check; found by argument lookup, so every test that
// compares DOS errors includes this. A value missing from the switch is a warning.
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "pc/dos/dos.h"

namespace pc {

inline const char* DosErrorName(DosError error) {
  switch (error) {
    case DosError::None:
      return "None";
    case DosError::InvalidFunction:
      return "InvalidFunction";
    case DosError::FileNotFound:
      return "FileNotFound";
    case DosError::PathNotFound:
      return "PathNotFound";
    case DosError::TooManyOpenFiles:
      return "TooManyOpenFiles";
    case DosError::AccessDenied:
      return "AccessDenied";
    case DosError::InvalidHandle:
      return "InvalidHandle";
    case DosError::MemoryBlocksDestroyed:
      return "MemoryBlocksDestroyed";
    case DosError::InsufficientMemory:
      return "InsufficientMemory";
    case DosError::InvalidBlock:
      return "InvalidBlock";
    case DosError::InvalidAccess:
      return "InvalidAccess";
    case DosError::InvalidDrive:
      return "InvalidDrive";
    case DosError::RemoveCurrentDirectory:
      return "RemoveCurrentDirectory";
    case DosError::NotSameDevice:
      return "NotSameDevice";
    case DosError::NoMoreFiles:
      return "NoMoreFiles";
    case DosError::WriteProtected:
      return "WriteProtected";
    case DosError::DriveNotReady:
      return "DriveNotReady";
    case DosError::WriteFault:
      return "WriteFault";
    case DosError::ReadFault:
      return "ReadFault";
    case DosError::GeneralFailure:
      return "GeneralFailure";
    case DosError::DiskFull:
      return "DiskFull";
    case DosError::FileExists:
      return "FileExists";
    case DosError::FailedByCriticalHandler:
      return "FailedByCriticalHandler";
  }
  return "unknown DOS error";  // a number no DOS function returns
}

inline std::string DosErrorText(DosError error) {
  char number[8];
  std::snprintf(number, sizeof number, "%02Xh", unsigned(error));
  return std::string(DosErrorName(error)) + " (" + number + ")";
}

inline std::ostream& operator<<(std::ostream& out, DosError error) {
  return out << DosErrorText(error);
}

}  // namespace pc
