#include "pc/mouse/mouse_driver.h"

#include <algorithm>
#include <utility>

#include "pc/bios/video_bios.h"
#include "pc/core/costs.h"
#include "pc/core/host.h"

namespace pc {

namespace {
constexpr uint16_t kPresent = 0xFFFF;
constexpr uint16_t kButtonCount = 2;
constexpr int kReleaseButtons = 3;  // left, right, middle
}  // namespace

MouseDriver::MouseDriver(Clock& clock, const VideoBios& video, Host& host, PointerInbox& inbox,
                         bool installed)
    : clock_(clock), video_(video), host_(host), inbox_(inbox), installed_(installed) {}

bool MouseDriver::Installed() const {
  return installed_;
}

// --- 0: reset ----------------------------------------------------------------------------
// The start-up check relies on FFFFh meaning "a driver is there". Without one the INT 33h
// vector leads nowhere and the answer stays 0.
uint16_t MouseDriver::Reset(uint16_t* buttonCount) {
  clock_.Charge(cost::kMouseCall);
  if (!Installed()) {
    if (buttonCount) *buttonCount = 0;
    return 0;
  }
  counter_ = -1;
  // A period driver knows the 480-line mode and takes every other mode as 640 x 200
  // (mode 13h doubles x).
  minX_ = 0;
  maxX_ = 639;
  minY_ = 0;
  maxY_ = video_.CurrentMode() == kMode12h ? 479 : 199;
  x_ = int16_t((maxX_ + 1) / 2);
  y_ = int16_t((maxY_ + 1) / 2);
  std::fill(std::begin(releaseCount_), std::end(releaseCount_), 0);
  std::fill(std::begin(releaseX_), std::end(releaseX_), 0);
  std::fill(std::begin(releaseY_), std::end(releaseY_), 0);
  if (buttonCount) *buttonCount = kButtonCount;
  return kPresent;
}

// --- 1 / 2: show and hide ---------------------------------------------------------------
// Hide/show pairs nest, and a show on a visible pointer changes nothing: the title menu
// calls show on every pass of its loop.
void MouseDriver::Show() {
  clock_.Charge(cost::kMouseCall);
  if (!Installed()) return;
  if (counter_ < 0) ++counter_;
}

void MouseDriver::Hide() {
  clock_.Charge(cost::kMouseCall);
  if (!Installed()) return;
  --counter_;
}

// --- 3: position and buttons --------------------------------------------------------------
MouseState MouseDriver::GetState() {
  clock_.Charge(cost::kMouseCall);
  Poll();
  if (!Installed()) return {};
  return MouseState{buttons_, x_, y_};
}

// --- 6: button release data ---------------------------------------------------------------
// The count covers the releases since the last call for that button and is reset by
// reading it; the position is where the last of them happened.
ReleaseData MouseDriver::GetReleaseData(uint16_t button) {
  clock_.Charge(cost::kMouseCall);
  Poll();
  if (!Installed()) return {};
  ReleaseData data;
  data.buttons = buttons_;
  if (button < kReleaseButtons) {
    data.count = releaseCount_[button];
    data.x = releaseX_[button];
    data.y = releaseY_[button];
    releaseCount_[button] = 0;
  }
  return data;
}

// --- 7 / 8: range -------------------------------------------------------------------------
// A range given the wrong way round is taken the right way round, and the pointer is
// brought inside at once: the tools rely on never reading a position outside it.
void MouseDriver::SetHorizontalRange(int16_t minimum, int16_t maximum) {
  clock_.Charge(cost::kMouseCall);
  if (!Installed()) return;
  if (minimum > maximum) std::swap(minimum, maximum);
  minX_ = minimum;
  maxX_ = maximum;
  Clamp();
}

void MouseDriver::SetVerticalRange(int16_t minimum, int16_t maximum) {
  clock_.Charge(cost::kMouseCall);
  if (!Installed()) return;
  if (minimum > maximum) std::swap(minimum, maximum);
  minY_ = minimum;
  maxY_ = maximum;
  Clamp();
}

// --- host side ----------------------------------------------------------------------------
void MouseDriver::HostMove(int x, int y) {
  x_ = int16_t(std::clamp(x, int(minX_), int(maxX_)));
  y_ = int16_t(std::clamp(y, int(minY_), int(maxY_)));
}

void MouseDriver::HostButtons(uint16_t buttons) {
  for (int b = 0; b < kReleaseButtons; ++b) {
    uint16_t bit = uint16_t(1u << b);
    if ((buttons_ & bit) && !(buttons & bit)) {
      ++releaseCount_[b];
      releaseX_[b] = x_;
      releaseY_[b] = y_;
    }
  }
  buttons_ = buttons;
}

void MouseDriver::Poll() {
  host_.Sync();
  inbox_.Take([this](const PointerInbox::Change& change) {
    switch (change.kind) {
      case PointerInbox::Change::Kind::Move:
        HostMove(change.x, change.y);
        break;
      case PointerInbox::Change::Kind::Press:
        HostButtons(uint16_t(buttons_ | change.buttons));
        break;
      case PointerInbox::Change::Kind::Release:
        HostButtons(uint16_t(buttons_ & ~change.buttons));
        break;
    }
  });
}

void MouseDriver::Clamp() {
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
}

}  // namespace pc
