// The host's input reaches the program in order, and a quick click is never lost: a
// press and its release that arrive in one batch are delivered to two polls.
#include "pc/hosts/host_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace pc
