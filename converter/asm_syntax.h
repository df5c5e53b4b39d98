#pragma once
// The source dialects the converter writes. Masm is the program's own form (a record
// under the public name, segments I_seg..B_seg, "kkaart"); the others are for today's
// toolchains and name every symbol after the public name (see asm_dialects.h).
#include <array>
#include <cstdint>
#include <string_view>

#include "pc/core/enum_table.h"

namespace converter {

enum class AsmSyntax : uint8_t { Masm, Nasm, Gas, C };
constexpr pc::EnumBounds<AsmSyntax> Bounds(AsmSyntax) {
  return {AsmSyntax::Masm, AsmSyntax::C};
}

// The names the command line takes, as `--syntax NAME`.
constexpr pc::EnumTable<AsmSyntax, std::string_view> kSyntaxNames{
    {AsmSyntax::Masm, "masm"},
    {AsmSyntax::Nasm, "nasm"},
    {AsmSyntax::Gas, "gas"},
    {AsmSyntax::C, "c"},
};

}  // namespace converter
