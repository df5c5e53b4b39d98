#pragma once
// The mouse driver's arrow pointer, drawn by a host over a composed frame. It never
// touches video memory, so screenshots and the programs' own reads never see it.
#include "hosts/realtime/view_layout.h"
#include "pc/vga/screen_image.h"

namespace pc {

// Draws the arrow with its tip (the hot spot) at driver position (x, y) of the 640 x 480
// pointer space, scaled to the frame's size, in colours 15 (inside) and 0 (outline) of
// the current palette, packed in `layout`. Clipped at the frame's edges.
void DrawPointer(const Vga& vga, int x, int y, ScreenImage& frame, PixelLayout layout = {});

// The frame pixels the arrow at (x, y) covers, clipped to the frame: what a host redraws
// when the pointer leaves or arrives there.
Rect PointerBounds(int x, int y, int frameWidth, int frameHeight);

}  // namespace pc
