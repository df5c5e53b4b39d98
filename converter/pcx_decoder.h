#pragma once
// The PCX run-length walk, shared by the reader's check of a file and by the decoder
// that puts the picture on the display, so that both see exactly the same rows.
//
// A byte of C0h or more holds a count in its low six bits and is followed by the value;
// any other byte is one value. A plane line is complete when the line position reaches
// the bytes per line; a run that crosses that end is handed over whole and the next line
// starts at position 0. A row is complete after `linesPerRow` plane lines. The walk never
// reads past `size`.
#include <cstdint>

namespace conv {

struct PcxWalkEnd {
  bool complete = false;  // all rows were found before the data ended
  uint32_t end = 0;       // offset after the last byte taken
};

// Sink: Store(uint32_t linePosition, uint8_t value, uint8_t count) for every value or run,
// EndLine(bool rowComplete) at the end of every plane line.
template <typename Sink>
PcxWalkEnd WalkPcxRuns(const uint8_t* data, uint32_t size, uint32_t start, uint16_t rows,
                       uint16_t bytesPerLine, int linesPerRow, Sink& sink) {
  uint32_t position = start;
  uint32_t linePosition = 0;
  int lines = 0;
  uint16_t rowsDone = 0;
  while (rowsDone < rows) {
    if (position >= size) return {false, position};
    uint8_t byte = data[position++];
    uint8_t value = byte;
    uint8_t count = 1;
    if (byte >= 0xC0) {
      if (position >= size) return {false, position};
      count = byte & 0x3F;
      value = data[position++];
    }
    sink.Store(linePosition, value, count);
    linePosition += count;
    if (linePosition >= bytesPerLine) {
      linePosition = 0;
      bool rowComplete = ++lines == linesPerRow;
      if (rowComplete) {
        lines = 0;
        ++rowsDone;
      }
      sink.EndLine(rowComplete);
    }
  }
  return {true, position};
}

}  // namespace conv
