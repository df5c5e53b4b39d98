#pragma once
// The converter's own texts, byte for byte. Every message is bilingual: the Dutch line,
// a carriage return, the English line. Lines inside the usage and closing texts are
// separated by carriage returns as well.
#include <array>
#include <cstdint>
#include <string_view>

#include "pc/core/enum_table.h"

namespace converter {

// The progress box's title and the usage window's title (one line of 70 characters).
constexpr const char* kShortBanner = " morvane 1.0 - PCX/LBM -> ASM ";
constexpr const char* kLongBanner =
    " morvane 1.0: PCX/LBM -> ASM konverteerder - PCX/LBM -> ASM convertor ";
static_assert(std::string_view(kLongBanner).size() == 70);

constexpr std::array<const char*, 5> kProgressLines{
    "- Bezetten geheugen voor virtueel scherm ...\r- Allocate memory for virtual screen ...",
    "- Wissen virteel scherm ...\r- Clear virtual screen ...",
    "- LBM bestand???\r- LBM file???",
    "- Nee, PCX bestand???\r- No, PCX file???",
    "- Nee, PNG bestand???\r- No, PNG file???",
};
// Where each progress line goes, inside the box.
constexpr std::array<uint8_t, 5> kProgressRows{1, 4, 7, 10, 13};

constexpr const char* kUsageText =
    " PCX/LBM -> ASM konverteerder                PCX/LBM -> ASM convertor\r"
    " Werkt enkel met 16 kleuren!                Works only with 16 colors!\r"
    "\r"
    "         morvane [xxxx.PCX (.LBM)] [xxxxx.asm] [PUBLIC par] k\r"
    "\r"
    " met de optie \"k\": bewaar kleurkaart  with option \"k\": save colorpalet\r"
    "\r"
    "           voorbeeld/example: kostrel test.lbm test.asm tek";

constexpr const char* kClosingText =
    "morvane 1.0 - PCX/LBM -> ASM konverteerder / convertor\r"
    "16 kleuren in vier vlakken - 16 colors in four planes\r"
    "\r"
    " Bedankt voor het gebruik van dit programma!\r"
    " Thank you for using this program!\r";

constexpr const char* kLoadFailureTitle = "Fout tijdens het laden!";
constexpr const char* kWriteFailureTitle = "Fout tijdens het bewaren!";

// The two plain messages about the output file, written through DOS without a line break.
constexpr const char* kNoOutputMemory = "te weinig geheugen";
constexpr const char* kCannotCreateOutput = "fout tijdens openen te bewaren bestand";

constexpr const char* kWriteFailed =
    "Sorry, ik kan het bestand niet volledig schrijven ...\r"
    "Sorry, I can't write the whole file ...";

// The reasons a picture is not loaded, each shown with its message in the failure
// window: the ILBM reader's refusals, then the PCX reader's. IlbmCannotOpen and
// IlbmNotIlbm are never shown, since those refusals hand the file to the PCX reader.
enum class MessageCode : uint8_t {
  IlbmCannotOpen,
  IlbmNoMemory,
  IlbmNotIlbm,
  IlbmCompressed,
  IlbmNotSixteenColours,
  PcxCannotOpen,
  PcxNoMemory,
  PcxReadError,
  PcxNotPcx,
  PcxUnsupportedColors,
  PcxTooLarge,
};
constexpr pc::EnumBounds<MessageCode> Bounds(MessageCode) {
  return {MessageCode::IlbmCannotOpen, MessageCode::PcxTooLarge};
}

constexpr const char* kCannotOpenText =
    "Sorry, ik kan het bestand niet openen ...\rSorry, I can't open the file ...";
constexpr const char* kNoMemoryText =
    "Sorry, ik heb te weinig geheugen ...\rSorry, I have not enough memory ...";

// Every code has its message: the table does not compile otherwise.
constexpr pc::EnumTable<MessageCode, const char*> kLoadMessages{
    {MessageCode::IlbmCannotOpen, kCannotOpenText},
    {MessageCode::IlbmNoMemory, kNoMemoryText},
    {MessageCode::IlbmNotIlbm,
     "Sorry, dit is geen LBM bestand ...\rSorry, this isn't a LBM file ..."},
    {MessageCode::IlbmCompressed,
     "Sorry, ik ondersteun geen komprimeerde LBM bestanden ...\r"
     "Sorry, I do not support compressed LBM files ..."},
    {MessageCode::IlbmNotSixteenColours,
     "Sorry, ik ondersteun enkel 16 kleuren LBM bestanden ...\r"
     "Sorry, I support only 16 color LBM files ..."},
    {MessageCode::PcxCannotOpen, kCannotOpenText},
    {MessageCode::PcxNoMemory, kNoMemoryText},
    {MessageCode::PcxReadError,
     "Sorry, ik heb een probleem met het lezen van het bestand ...\r"
     "Sorry, I have a problem with reading the file ..."},
    {MessageCode::PcxNotPcx,
     "Sorry, dit is geen LBM of PCX bestand ...\rSorry, this isn't a LBM or PCX file ..."},
    {MessageCode::PcxUnsupportedColors,
     "Sorry, ik ondersteun enkel 16 kleuren PCX bestanden ...\r"
     "Sorry, I support only 16 color PCX files ..."},
    {MessageCode::PcxTooLarge,
     "Sorry, dit beeld is groter dan 640 x 480 ...\r"
     "Sorry, this picture is larger than 640 x 480 ..."},
};

}  // namespace converter
