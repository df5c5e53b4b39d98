#pragma once
// The mouse driver (INT 33h) as the programs use it: reset with the presence answer,
// the visibility counter, position and buttons, button release data and the range.
// The pointer is drawn by the host over the frame; it never touches video memory.
#include <cstdint>

#include "pc/core/clock.h"
#include "pc/mouse/pointer_inbox.h"

namespace pc {

class Host;
class VideoBios;

struct MouseState {
  uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int16_t x = 0;
  int16_t y = 0;
};

struct ReleaseData {
  uint16_t buttons = 0;  // buttons down now
  uint16_t count = 0;    // releases of the asked button since the last call
  int16_t x = 0;         // position at the last such release
  int16_t y = 0;
};

class MouseDriver {
 public:
  // A driver that answers reset as installed or not; its range follows `video`'s mode,
  // its polls go out to `host`, and after each it takes the host's input from `inbox`.
  MouseDriver(Clock& clock, const VideoBios& video, Host& host, PointerInbox& inbox,
              bool installed);

  // 0: reset. Returns FFFFh when a driver is installed, 0 otherwise. Counter -1,
  // pointer centred, range the whole screen of the current mode.
  uint16_t Reset(uint16_t* buttonCount = nullptr);
  // 1 / 2: show raises the counter but never above 0; hide lowers it.
  void Show();
  void Hide();
  // 3: buttons and position (an input poll).
  MouseState GetState();
  // 6: release data of one button (0 left, 1 right, 2 middle) (an input poll).
  ReleaseData GetReleaseData(uint16_t button);
  // 7 / 8: range; the position is clamped at once and after every move.
  void SetHorizontalRange(int16_t minimum, int16_t maximum);
  void SetVerticalRange(int16_t minimum, int16_t maximum);

  // Host side. A host leaves its input in the inbox; these apply it (and let a test of
  // the driver alone set the pointer).
  bool Installed() const;
  void HostMove(int x, int y);  // screen pixels; clamped to the range
  void HostButtons(uint16_t buttons);
  int Counter() const { return counter_; }
  bool PointerVisible() const { return Installed() && counter_ == 0; }
  int16_t X() const { return x_; }
  int16_t Y() const { return y_; }
  uint16_t Buttons() const { return buttons_; }
  int16_t MinX() const { return minX_; }
  int16_t MaxX() const { return maxX_; }
  int16_t MinY() const { return minY_; }
  int16_t MaxY() const { return maxY_; }

 private:
  void Clamp();
  // An input poll: the host's turn, then what it left in the inbox.
  void Poll();

  Clock& clock_;
  const VideoBios& video_;
  Host& host_;
  PointerInbox& inbox_;
  bool installed_;
  int counter_ = -1;
  int16_t x_ = 320, y_ = 240;
  uint16_t buttons_ = 0;
  int16_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 479;
  uint16_t releaseCount_[3] = {0, 0, 0};
  int16_t releaseX_[3] = {0, 0, 0}, releaseY_[3] = {0, 0, 0};
};

}  // namespace pc
