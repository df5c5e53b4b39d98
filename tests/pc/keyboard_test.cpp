/*
 * Tests the keyboard buffer and its polling. The buffer holds at most 15 keys, first in, first
 * out. KeyWaiting and ReadKey each poll the host once per call and charge cost::kKeyboardCall to
 * the clock. RecordingHost counts syncs and bells, and its onSync hook lets a test type keys
 * through Ports().input during a poll.
 */
#include <gtest/gtest.h>

#include "pc/core/costs.h"
#include "pc/machine.h"
#include "tests/support/recording_host.h"

namespace {

struct KeyboardTest : ::testing::Test {
  pvtest::RecordingHost host;
  pc::Machine machine{pc::MachineSettings{}, &host};
};

// The first 15 pushes succeed. The 16th returns false, rings the bell once and leaves the count at
// 15, so the oldest keys are kept.
TEST_F(KeyboardTest, BufferKeepsOrderAndDropsTheSixteenthKeyWithABell) {
  for (int i = 0; i < 15; ++i)
    EXPECT_TRUE(machine.keyboard.Push(pc::Key{uint8_t(0x10 + i), uint8_t('a' + i)}));
  EXPECT_FALSE(machine.keyboard.Push(pc::Key{0x30, 'z'}));
  EXPECT_EQ(host.bells, 1);
  EXPECT_EQ(machine.keyboard.Pending(), 15u);
  for (int i = 0; i < 15; ++i) {
    pc::Key key = machine.keyboard.ReadKey();
    EXPECT_EQ(key, (pc::Key{uint8_t(0x10 + i), uint8_t('a' + i)})) << i;
  }
  EXPECT_FALSE(machine.keyboard.KeyWaiting().has_value());
  // Room again after reading.
  EXPECT_TRUE(machine.keyboard.Push(pc::Key{0x30, 'z'}));
}

TEST_F(KeyboardTest, KeyWaitingPeeksWithoutTakingAndPollsTheHost) {
  machine.keyboard.Push(pc::Key{pc::scan::kEscape, 0x1B});
  machine.keyboard.Push(pc::Key{pc::scan::kEnter, 0x0D});
  int syncsBefore = host.syncs;
  uint64_t before = machine.clock.Now();
  for (int i = 0; i < 3; ++i) {
    auto key = machine.keyboard.KeyWaiting();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, (pc::Key{pc::scan::kEscape, 0x1B}));
  }
  // Three peeks cost three syncs and 3 * kKeyboardCall, and both keys are still pending
  // afterwards.
  EXPECT_EQ(host.syncs - syncsBefore, 3);
  EXPECT_EQ(machine.clock.Now() - before, 3 * pc::cost::kKeyboardCall);
  EXPECT_EQ(machine.keyboard.Pending(), 2u);
  EXPECT_EQ(machine.keyboard.ReadKey().scan, pc::scan::kEscape);
  EXPECT_EQ(machine.keyboard.ReadKey().scan, pc::scan::kEnter);
}

TEST_F(KeyboardTest, KeyWaitingSeesAKeyTheHostDeliversInThatPoll) {
  // A key typed during the host's sync is already visible to the same KeyWaiting call.
  host.onSync = [this](int) { machine.Ports().input.TypeKey(pc::Key{pc::scan::kSpace, ' '}); };
  auto key = machine.keyboard.KeyWaiting();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->character, ' ');
}

// ReadKey polls again each time the buffer is empty. The key arrives on sync 100, so the test
// expects exactly 100 syncs and 100 * kKeyboardCall of clock time.
TEST_F(KeyboardTest, ReadKeyPollsAndLetsTheClockRunUntilAKeyComes) {
  host.onSync = [this](int sync) {
    if (sync == 100) machine.Ports().input.TypeKey(pc::Key{pc::scan::kPageDown, 0});
  };
  const uint64_t start = machine.clock.Now();
  pc::Key key = machine.keyboard.ReadKey();
  EXPECT_EQ(key, (pc::Key{pc::scan::kPageDown, 0}));
  EXPECT_EQ(host.syncs, 100);
  EXPECT_EQ(machine.clock.Now() - start, 100 * pc::cost::kKeyboardCall);
  EXPECT_EQ(machine.keyboard.Pending(), 0u);
}

}  // namespace
