#pragma once
// The converter's main routine: reads the command words, loads the picture into the
// virtual screen (ILBM first, PCX when the ILBM reader does not recognise the file),
// shows it in mode 12h, writes the assembler source and says how it went in a text
// window. It ends through DOS terminate with the exit code below.
#include <cstdint>

#include "converter/converter_state.h"
#include "pc/machine.h"

namespace converter {

enum class ExitCode : uint8_t {
  Converted = 0,  // the whole output file was written
  Failed = 1,     // any refusal or error after the command line was read
  Usage = 2,      // fewer than three words: the usage window
};

// Runs the converter on `machine` with the command tail DOS holds. Does not return:
// it ends with DOS terminate (pc::ProgramTerminated).
[[noreturn]] void RunConverter(pc::Machine& machine);
[[noreturn]] void RunConverter(ConverterState& state);

// The failure window about the output file ("Fout tijdens het bewaren!") with `text`,
// then exit code 1. A host uses it to refuse an output before the run.
[[noreturn]] void ShowOutputFailure(ConverterState& state, const char* text);

// The progress box (columns 10-60, rows 5-21) with its title, and its five lines: 0
// memory, 1 clearing, 2 trying ILBM, 3 trying PCX, 4 trying PNG.
void OpenProgressBox(ConverterState& state);
void ShowProgress(ConverterState& state, int line);

}  // namespace converter
