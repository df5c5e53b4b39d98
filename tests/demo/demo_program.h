#pragma once
// A tiny program for trying the hosts before the real programs exist: a mode 12h
// screen with a colour strip and a panel, the mouse pointer, a panel that takes the next
// colour on every left click, and the end on any key: back to text mode, "Demo ended."
// through DOS, return code 0.
#include <cstdint>

#include "pc/machine.h"

namespace demo {

// Where the panel is and what the screen starts with; tests check the screen by these.
constexpr int kPanelLeft = 240, kPanelTop = 160, kPanelRight = 399, kPanelBottom = 319;
constexpr uint8_t kBackground = 1;  // blue
// The panel's colours in turn: all but the background's.
constexpr uint8_t kPanelColors[15] = {14, 15, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
constexpr int kStripTop = 440;  // 16 colour boxes of 40 pixels along the bottom
constexpr int kStripBottom = 479;

// The colour the panel takes after `clicks` left clicks.
constexpr uint8_t PanelColor(int clicks) {
  return kPanelColors[clicks % 15];
}

void DemoProgram(pc::Machine& machine);

}  // namespace demo
