#pragma once
// Start-up and exit texts, printed with DOS string output while the display is in text
// mode. They end in '$', the terminator of that call.
namespace paint::msg {

constexpr const char kMemoryOk[] = "OK! Voldoende knoventioneel geheugen!!!\n\r$";
constexpr const char kTooLittleMemory[] =
    "Sorry, te weinig konventioneel geheugen.\n\r"
    "Maak meer geheugen vrij door:\n\r"
    "         - een geheugenbeheeder te instaleren.\n\r"
    "         - minder geheugenresidente programma's te gebruiken.\n\r"
    "         - dit programma niet vanuit MS-Windows te starten.\n\r$";
constexpr const char kEgaFound[] = "Uw hebt een EGA-kaart!!!\n\r$";
constexpr const char kNeedVga[] = "Sorry, voor dit programma is een VGA-kaart nodig!!!\n\r$";
constexpr const char kNeedMouse[] = "Sorry, voor dit programma is muis nodig!!!\n\r$";

// The credits banner, on every way out, after the program's name and version.
constexpr const char kBannerTail[] =
    " - tekenprogramma voor 16 kleuren VGA\n\r"
    "(c) 2026 De makers van palvoro\n\r"
    "Met dank aan iedereen die tekende, testte en meedacht. Tot ziens!\n\r$";

}  // namespace paint::msg
