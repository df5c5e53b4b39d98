#pragma once
// The mouse driver's arrow pointer, drawn by a host over a composed frame. It never
// touches video memory, so screenshots and the programs' own reads never see it.
#include "pc/vga/screen_image.h"

namespace pc {

// Draws the arrow with its tip (the hot spot) at driver position (x, y) of the 640 x 480
// pointer space, scaled to the frame's size, in colours 15 (inside) and 0 (outline) of
// the current palette. Clipped at the frame's edges.
void DrawPointer(const Vga& vga, int x, int y, ScreenImage& frame);

}  // namespace pc
