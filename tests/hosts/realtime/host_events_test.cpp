// The host's input reaches the program in order, and a quick click is never lost: a
// press and its release that arrive in one batch are delivered to two polls. Each
// event then reaches the mouse driver, the keyboard buffer or the host's own handler.
#include "hosts/realtime/host_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine.h"

namespace pc {
namespace {

using Type = HostEvent::Type;

HostEvent Down(uint16_t button) {
  return HostEvent{Type::ButtonDown, 1, 2, button, {}};
}
HostEvent Up(uint16_t button) {
  return HostEvent{Type::ButtonUp, 1, 2, button, {}};
}
HostEvent Move(int x) {
  return HostEvent{Type::Motion, x, 0, 0, {}};
}
HostEvent KeyOf(uint8_t character) {
  return HostEvent{Type::Key, 0, 0, 0, Key{0, character}};
}

// One letter per event as delivered: D/U with the button number, M, K, C (close).
std::string Name(const HostEvent& e) {
  switch (e.type) {
    case Type::ButtonDown:
      return "D" + std::to_string(e.button);
    case Type::ButtonUp:
      return "U" + std::to_string(e.button);
    case Type::Motion:
      return "M";
    case Type::Key:
      return "K";
    case Type::CloseWindow:
      return "C";
    default:
      return "?";
  }
}

struct Batch {
  const char* name;
  std::vector<std::vector<HostEvent>> arrivals;  // what reaches the queue before each poll
  std::vector<std::string> polls;                // what each poll delivers
};

void PrintTo(const Batch& b, std::ostream* os) {
  *os << b.name;
}

class Delivery : public ::testing::TestWithParam<Batch> {};

TEST_P(Delivery, EachPollSeesWhatItMay) {
  HostEventQueue queue;
  std::vector<std::string> polls;
  for (size_t i = 0; i < GetParam().polls.size(); ++i) {
    if (i < GetParam().arrivals.size())
      for (const HostEvent& e : GetParam().arrivals[i]) queue.Push(e);
    std::string seen;
    queue.Deliver([&](const HostEvent& e) { seen += Name(e) + " "; });
    polls.push_back(seen);
  }
  EXPECT_EQ(polls, GetParam().polls);
  EXPECT_TRUE(queue.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Batches, Delivery,
    ::testing::Values(
        Batch{"QuickClickTakesTwoPolls", {{Down(1), Up(1)}}, {"D1 ", "U1 "}},
        Batch{"MovesAndKeysGoTogether", {{Move(1), KeyOf('a'), Move(2), KeyOf('b')}}, {"M K M K "}},
        Batch{"EverythingBeforeTheReleaseFirst",
              {{Move(1), Down(1), Move(2), Up(1), Move(3)}},
              {"M D1 M ", "U1 M "}},
        Batch{"TwoQuickClicksTakeFourPolls",
              {{Down(1), Up(1), Down(1), Up(1)}},
              {"D1 ", "U1 D1 ", "U1 "}},
        Batch{"AnotherButtonsReleaseDoesNotWait",
              {{Down(1), Up(2), Down(4)}, {Up(1), Up(4)}},
              {"D1 U2 D4 ", "U1 U4 ", ""}},
        Batch{
            "AReleaseOfAnEarlierPressGoesAtOnce", {{Down(1)}, {Up(1), Down(1)}}, {"D1 ", "U1 D1 "}},
        Batch{"ACloseWaitsBehindTheClick",
              {{Down(1), Up(1), HostEvent{Type::CloseWindow, 0, 0, 0, {}}}},
              {"D1 ", "U1 C "}},
        Batch{"NothingQueuedNothingDelivered", {{}}, {""}}),
    [](const auto& p) { return std::string(p.param.name); });

// A close request that ends the run throws out of Deliver: the events behind it stay.
TEST(DeliveryStop, AThrowLeavesTheRestQueued) {
  HostEventQueue queue;
  queue.Push(HostEvent{Type::CloseWindow, 0, 0, 0, {}});
  queue.Push(Move(5));
  EXPECT_THROW(queue.Deliver([](const HostEvent& e) {
    if (e.type == Type::CloseWindow) throw 1;
  }),
               int);
  EXPECT_EQ(queue.Size(), 1u);
}

// --- applying an event --------------------------------------------------------------

HostEvent At(Type type, int x, int y, uint16_t button = 0) {
  return HostEvent{type, x, y, button, {}};
}
HostEvent Request(Type type) {
  return HostEvent{type, 0, 0, 0, {}};
}

struct Application {
  const char* name;
  std::vector<HostEvent> events;
  PointerPosition pointer;  // where the driver's pointer ends up
  uint16_t buttons;         // what the driver holds down
  std::string keys;         // the keyboard buffer's characters
  std::string requests;     // F full screen, S screenshot, C close, as handled
};

void PrintTo(const Application& a, std::ostream* os) {
  *os << a.name;
}

class Applying : public ::testing::TestWithParam<Application> {};

// The host maps a window position to half of it, so a position that skipped the mapping
// shows. The driver starts centred in mode 12h with nothing held.
TEST_P(Applying, EachEventReachesItsPlace) {
  const Application& c = GetParam();
  Machine machine;
  machine.video.SetMode(0x12);
  machine.mouse.Reset();
  std::string requests;
  HostEventHandlers handlers;
  handlers.toPointer = [](int x, int y) { return PointerPosition{x / 2, y / 2}; };
  handlers.fullscreen = [&] { requests += 'F'; };
  handlers.screenshot = [&] { requests += 'S'; };
  handlers.close = [&] { requests += 'C'; };
  uint16_t buttons = 0;
  for (const HostEvent& e : c.events) ApplyHostEvent(machine, e, buttons, handlers);

  EXPECT_EQ((PointerPosition{machine.mouse.X(), machine.mouse.Y()}), c.pointer);
  EXPECT_EQ(machine.mouse.Buttons(), c.buttons);
  EXPECT_EQ(buttons, c.buttons);
  std::string keys;
  while (machine.keyboard.Pending() > 0) keys += char(machine.keyboard.ReadKey().character);
  EXPECT_EQ(keys, c.keys);
  EXPECT_EQ(requests, c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Events, Applying,
    ::testing::Values(
        Application{"NothingLeavesThePointerCentred", {}, {320, 240}, 0, "", ""},
        Application{
            "MotionGoesWhereTheHostMapsIt", {At(Type::Motion, 100, 50)}, {50, 25}, 0, "", ""},
        Application{
            "MotionBeyondTheScreenIsClamped", {At(Type::Motion, 5000, -80)}, {639, 0}, 0, "", ""},
        Application{
            "APressMovesThePointerToIt", {At(Type::ButtonDown, 40, 60, 1)}, {20, 30}, 1, "", ""},
        Application{"ButtonsAddUpAndAreReleasedOneByOne",
                    {At(Type::ButtonDown, 10, 10, 1), At(Type::ButtonDown, 10, 10, 2),
                     At(Type::ButtonDown, 10, 10, 4), At(Type::ButtonUp, 30, 40, 1)},
                    {15, 20},
                    6,
                    "",
                    ""},
        Application{"AReleaseOfAButtonNotHeldKeepsTheOthers",
                    {At(Type::ButtonDown, 0, 0, 2), At(Type::ButtonUp, 0, 0, 1)},
                    {0, 0},
                    2,
                    "",
                    ""},
        Application{"KeysGoIntoTheBufferInOrder",
                    {KeyOf('a'), KeyOf('b'), KeyOf('c')},
                    {320, 240},
                    0,
                    "abc",
                    ""},
        Application{"RequestsGoToTheHostAndNowhereElse",
                    {Request(Type::Screenshot), Request(Type::Fullscreen),
                     Request(Type::CloseWindow), Request(Type::Screenshot)},
                    {320, 240},
                    0,
                    "",
                    "SFCS"}),
    [](const auto& p) { return std::string(p.param.name); });

// A page has no full screen or close of its own to offer: those requests do nothing.
TEST(ApplyingWithoutHandlers, RequestsWithoutAHandlerAreIgnored) {
  Machine machine;
  machine.video.SetMode(0x12);
  machine.mouse.Reset();
  int shots = 0;
  HostEventHandlers handlers;
  handlers.toPointer = [](int x, int y) { return PointerPosition{x, y}; };
  handlers.screenshot = [&] { ++shots; };
  uint16_t buttons = 0;
  for (Type type : {Type::Fullscreen, Type::CloseWindow, Type::Screenshot})
    ApplyHostEvent(machine, Request(type), buttons, handlers);
  ApplyHostEvent(machine, At(Type::ButtonDown, 7, 9, 1), buttons, handlers);
  EXPECT_EQ(shots, 1);
  EXPECT_EQ((PointerPosition{machine.mouse.X(), machine.mouse.Y()}), (PointerPosition{7, 9}));
  EXPECT_EQ(machine.mouse.Buttons(), 1);
}

}  // namespace
}  // namespace pc
