#pragma once
// The program's name and version, shown in the window title and the credits banner.
namespace paint {

constexpr const char* kProgramName = "palvoro";
constexpr const char* kProgramVersion = "1.0";

}  // namespace paint
