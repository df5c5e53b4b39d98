/*
 * Draws a frame into a host-owned 32-bit output through a FrameScaler and tracks what must be
 * drawn again between calls. SetLayout, SetView and NotePointer only record state and set whole_
 * when the next Draw must cover the full picture; Draw clears that flag. While zoomed, Draw scales
 * the frame without the arrow and copies the overview over each area it draws. It then puts the
 * picture back where the arrow last was and draws the arrow on top. The output rectangles drawn
 * collect in drawn_, which Draw returns and clears on its next call.
 */
#include "hosts/realtime/view_output.h"

#include <algorithm>

namespace pc {

// The overview's place depends on the layout, so it is placed again before the full redraw is
// asked for.
void ViewOutput::SetLayout(const ViewLayout& layout) {
  layout_ = layout;
  PlaceOverview();
  whole_ = true;
}

void ViewOutput::SetView(const ZoomView& view, const Rect& visibleScreen) {
  // Only a different view is stored; with the same view both arguments are ignored and no full
  // redraw is asked for.
  if (view == view_) return;
  view_ = view;
  visible_ = visibleScreen;
  PlaceOverview();
  whole_ = true;
}

void ViewOutput::NotePointer(int outputX, int outputY) {
  pointerX_ = outputX;
  pointerY_ = outputY;
  // At 1x there is no overview to move, so only the position is kept for when a zoom starts.
  if (view_.level == 1) return;
  const Rect before = overviewAt_;
  PlaceOverview();
  // A moved overview leaves its old corner showing stale pixels, and only a full redraw covers
  // them.
  if (!(overviewAt_ == before)) whole_ = true;
}

void ViewOutput::PlaceOverview() {
  overviewAt_ = view_.level > 1 ? Overview::Place(layout_, pointerX_, pointerY_) : Rect{};
}

bool ViewOutput::UpdateOverview(const ScreenImage& frame, const std::vector<Rect>& changed,
                                uint32_t opaque, bool whole) {
  if (overviewAt_.Empty()) return false;
  // Overview::Update returns the rectangle it changed; an empty one means the overview's pixels
  // stayed as they were.
  return !overview_.Update(frame, changed, whole, overviewAt_, visible_, opaque).Empty();
}

// The overview's pixels that fall in output rectangle `area`.
void ViewOutput::CopyOverview(uint32_t* output, int pitch, const Rect& area) const {
  const Rect& o = overviewAt_;
  const int left = std::max(area.x, o.x), top = std::max(area.y, o.y);
  const int right = std::min(area.x + area.w, o.x + overview_.Width());
  const int bottom = std::min(area.y + area.h, o.y + overview_.Height());
  // No overlap leaves right <= left (stopped here) or bottom <= top (the loop does not run).
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    const uint32_t* from =
        overview_.Pixels().data() + size_t(y - o.y) * size_t(overview_.Width()) + (left - o.x);
    std::copy(from, from + (right - left), output + size_t(y) * size_t(pitch) + size_t(left));
  }
}

// The result holds pointers to the images screen returns, not copies, so it is only good while
// those live.
ShownPicture ShownPictureOf(const ShownFrame& screen) {
  return ShownPicture{&screen.Shown(),       &screen.Bare(),  &screen.BareChanges(),
                      screen.ArrowVisible(), screen.ArrowX(), screen.ArrowY(),
                      screen.ArrowRect()};
}

namespace {

// An empty rectangle never overlaps anything, so an arrow that was never drawn never counts as
// covered.
bool Overlap(const Rect& a, const Rect& b) {
  return !a.Empty() && !b.Empty() && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

Rect Clip(const Rect& r, const Rect& to) {
  const int left = std::max(r.x, to.x), top = std::max(r.y, to.y);
  const int right = std::min(r.x + r.w, to.x + to.w), bottom = std::min(r.y + r.h, to.y + to.h);
  return left < right && top < bottom ? Rect{left, top, right - left, bottom - top} : Rect{};
}

}  // namespace

int ViewOutput::ArrowBlock(const ScreenImage& frame) const {
  // This is a rounded division: a picture 1000 wide over a frame 640 wide gives (1000 + 320) / 640
  // = 2.
  return std::max(1, (layout_.picture.w + frame.width / 2) / std::max(frame.width, 1));
}

void ViewOutput::ArrowOrigin(const ShownPicture& screen, int& x, int& y) const {
  const ScreenImage& frame = *screen.bare;
  const Rect& p = layout_.picture;
  const int z = view_.level, block = ArrowBlock(frame);
  // The frame pixel of the tip, and where its enlarged block starts and how wide it is.
  const int64_t tipX = int64_t(screen.pointerX) * frame.width / kPictureWidth;
  const int64_t tipY = int64_t(screen.pointerY) * frame.height / kPictureHeight;
  // The tip pixel's left edge in the zoomed 640-wide space, less the view's offset, scaled to
  // output pixels; int64_t keeps the products from overflowing.
  const int64_t startX =
      p.x + (tipX * kPictureWidth * z / frame.width - view_.x) * p.w / kPictureWidth;
  const int64_t startY =
      p.y + (tipY * kPictureHeight * z / frame.height - view_.y) * p.h / kPictureHeight;
  const int64_t widthX = int64_t(p.w) * z / frame.width, widthY = int64_t(p.h) * z / frame.height;
  // The tip's block is centred in its zoomed pixel, then moved back by the blocks between the
  // rectangle's edge and the tip. With a frame 640 wide, a picture 1280 wide at x 0, zoom 2, view
  // x 0, pointer 100 and rectangle x 100: startX 400, widthX 4, block 2, so x = 401, and the block
  // covers 401..402 of the pixel's 400..403.
  x = int(startX + (widthX - block) / 2 + (screen.pointerRect.x - tipX) * block);
  y = int(startY + (widthY - block) / 2 + (screen.pointerRect.y - tipY) * block);
}

// The arrow's pixels are those where the picture with it differs from the one without.
Rect ViewOutput::DrawArrow(const ShownPicture& screen, uint32_t* output, int pitch) const {
  // At 1x the arrow is already part of the shown picture.
  if (view_.level == 1 || !screen.pointerShown || screen.pointerRect.Empty()) return {};
  const ScreenImage& shown = *screen.shown;
  const ScreenImage& bare = *screen.bare;
  const int block = ArrowBlock(bare);
  int ox, oy;
  ArrowOrigin(screen, ox, oy);
  const Rect& r = screen.pointerRect;
  // The area is clipped to the picture, so the arrow never lands on the borders; its edges stay at
  // or past ox and oy, so the divisions below are never negative.
  const Rect area = Clip(Rect{ox, oy, r.w * block, r.h * block}, layout_.picture);
  for (int y = area.y; y < area.y + area.h; ++y) {
    const size_t row = size_t(r.y + (y - oy) / block) * size_t(bare.width);
    uint32_t* out = output + size_t(y) * size_t(pitch);
    for (int x = area.x; x < area.x + area.w; ++x) {
      const size_t at = row + size_t(r.x + (x - ox) / block);
      // Pixels that are equal in both pictures lie behind the arrow and keep what the scaler drew.
      if (shown.pixels[at] != bare.pixels[at]) out[x] = shown.pixels[at];
    }
  }
  return area;
}

Rect ViewOutput::ArrowSprite(const ShownPicture& screen, ScreenImage& sprite) const {
  if (view_.level == 1 || !screen.pointerShown || screen.pointerRect.Empty()) return {};
  const ScreenImage& shown = *screen.shown;
  const ScreenImage& bare = *screen.bare;
  const Rect& r = screen.pointerRect;
  sprite.width = r.w;
  sprite.height = r.h;
  // The sprite is at frame resolution and all zeros except the arrow's pixels; the returned
  // rectangle, unlike DrawArrow's, is not clipped to the picture.
  sprite.pixels.assign(size_t(r.w) * size_t(r.h), 0);
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      const size_t at = size_t(r.y + y) * size_t(bare.width) + size_t(r.x + x);
      if (shown.pixels[at] != bare.pixels[at])
        sprite.pixels[size_t(y) * size_t(r.w) + x] = shown.pixels[at];
    }
  }
  const int block = ArrowBlock(bare);
  int ox, oy;
  ArrowOrigin(screen, ox, oy);
  return Rect{ox, oy, r.w * block, r.h * block};
}

const std::vector<Rect>& ViewOutput::Draw(const ShownPicture& screen,
                                          const std::vector<Rect>& changedShown, uint32_t* output,
                                          int pitch, uint32_t opaque, bool whole) {
  drawn_.clear();
  whole = whole || whole_;
  whole_ = false;
  const bool zoomed = view_.level > 1;
  // Zoomed, the arrow is drawn here at its own size: the picture without it is scaled.
  const ScreenImage& frame = zoomed ? *screen.bare : *screen.shown;
  const std::vector<Rect>& changed = zoomed ? *screen.bareChanges : changedShown;
  // The scaler is reconfigured only when the layout, the frame's size or the view differ from what
  // it was set up for.
  if (!scaler_.ConfiguredFor(layout_, frame.width, frame.height, view_))
    scaler_.Configure(layout_, frame.width, frame.height, view_);
  // The overview is updated first, so the copies below show its current pixels.
  const bool overviewChanged = UpdateOverview(frame, changed, opaque, whole);
  if (whole) {
    scaler_.Draw(frame, output, pitch, layout_.picture);
    if (!overviewAt_.Empty()) CopyOverview(output, pitch, overviewAt_);
    drawn_.push_back(layout_.picture);
  } else {
    for (const Rect& r : changed) {
      const Rect out = scaler_.OutputRectFor(r);
      if (out.Empty()) continue;
      scaler_.Draw(frame, output, pitch, out);
      // The overview stays on top of what was drawn under it.
      if (!overviewAt_.Empty()) CopyOverview(output, pitch, out);
      drawn_.push_back(out);
    }
    // A changed overview is copied whole and reported even when no picture was drawn under it.
    if (overviewChanged) {
      CopyOverview(output, pitch, overviewAt_);
      drawn_.push_back(overviewAt_);
    }
  }
  if (!zoomed) {
    // Forgetting the zoomed place keeps a later zoomed Draw from restoring an area the arrow no
    // longer covers.
    arrowAt_ = Rect{};
    return drawn_;
  }
  // The arrow over all: where it was, the picture again; then where it is now, when it
  // moved or anything was drawn.
  const bool moved = screen.pointerShown != arrowShown_ || screen.pointerX != arrowX_ ||
                     screen.pointerY != arrowY_;
  bool under = false;
  for (const Rect& d : drawn_) under = under || Overlap(d, arrowAt_);
  if (!moved && !under && !whole) return drawn_;
  // After a whole redraw the old place is already covered.
  if (!arrowAt_.Empty() && !whole) {
    scaler_.Draw(frame, output, pitch, arrowAt_);
    if (!overviewAt_.Empty()) CopyOverview(output, pitch, arrowAt_);
    drawn_.push_back(arrowAt_);
  }
  arrowAt_ = DrawArrow(screen, output, pitch);
  if (!arrowAt_.Empty()) drawn_.push_back(arrowAt_);
  // Draw compares against these next time to tell whether the arrow moved.
  arrowShown_ = screen.pointerShown;
  arrowX_ = screen.pointerX;
  arrowY_ = screen.pointerY;
  return drawn_;
}

}  // namespace pc
