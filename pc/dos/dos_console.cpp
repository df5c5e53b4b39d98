// Console output (02h, 09h) through the BIOS teletype, as DOS's console driver does it:
// BEL, CR, LF and BS act on the cursor there; DOS itself expands TAB to the next column
// that is a multiple of 8. While the display is in text mode every byte is also handed
// to the host, which copies it to the terminal.
#include "pc/core/ascii.h"
#include "pc/dos/dos_impl.h"

namespace pc {
namespace {

constexpr uint8_t kSpace = 0x20, kTabWidth = 8, kStringEnd = '$';
constexpr uint8_t kConsoleColor = 7;  // DOS's console driver passes BL = 7 to the teletype

}  // namespace

void Dos::Impl::ConsoleByte(uint8_t ch) {
  auto put = [&](uint8_t byte) {
    video.Teletype(byte, kConsoleColor);
    if (video.CurrentMode() == kMode03h) link.ConsoleText(byte);
  };
  if (ch != ascii::kTab) {
    put(ch);
    return;
  }
  for (int i = 0; i < kTabWidth; ++i) {
    put(kSpace);
    if (video.GetCursor(0).column % kTabWidth == 0) break;
  }
}

// --- 02h: character output ---------------------------------------------------------------
void Dos::CharacterOutput(uint8_t ch) {
  impl_->BeginCall();
  impl_->ConsoleByte(ch);
}

// --- 09h: string output ------------------------------------------------------------------
// Up to the '$'. A NUL also ends the text here: it marks the end of the C string the
// program passed, and DOS would otherwise run on through whatever memory follows.
void Dos::StringOutput(const char* text) {
  impl_->BeginCall();
  if (!text) return;
  for (; *text && uint8_t(*text) != kStringEnd; ++text) impl_->ConsoleByte(uint8_t(*text));
}

}  // namespace pc
