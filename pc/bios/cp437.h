#pragma once
// Code page 437 as Unicode, for everything that leaves the machine as text: the console
// host's copy of the text screen and the window host's copy of DOS console output.
#include <cstdint>
#include <optional>
#include <string>

namespace pc {

// The character a code shows on the screen (control codes as their glyphs: 01h is ☺).
char32_t Cp437ToUnicode(uint8_t code);
// UTF-8 of that character.
std::string Cp437ToUtf8(uint8_t code);
void AppendUtf8(std::string& out, char32_t c);
// The code that shows a character, if code page 437 has it (00h and the control
// glyphs are not looked up: text typed by a user never asks for them).
std::optional<uint8_t> UnicodeToCp437(char32_t c);

}  // namespace pc
