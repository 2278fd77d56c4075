// Converting virtual time to a chip's own clock and back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dosrt/devices/clock.h"

namespace {

using dosrt::devices::Clock;
using dosrt::devices::Frequency;
using dosrt::devices::Time;

constexpr Frequency kTimerInput{14'318'180, 12};

// time_of_cycle(n) is the first time at which n cycles have passed: one
// instruction earlier they have not.
TEST(Clock, TheTimeOfACycleIsTheFirstInstructionThatReachesIt) {
  for (uint64_t rate : {uint64_t(8'000'000), uint64_t(1'193'182), uint64_t(1'000), uint64_t(10'000'000'000)}) {
    const Clock clock(rate);
    for (uint64_t n : {uint64_t(1), uint64_t(3), uint64_t(65'536), uint64_t(1'573'040 * 65'536ull), uint64_t(1) << 40}) {
      const Time t = clock.time_of_cycle(n, kTimerInput);
      EXPECT_GE(clock.cycles_at(t, kTimerInput), n) << rate << " " << n;
      EXPECT_LT(clock.cycles_at(t - 1, kTimerInput), n) << rate << " " << n;
    }
  }
}

TEST(Clock, CyclesCountFromAbsoluteTimesWithoutDrift) {
  const Clock clock(8'000'000);
  // A virtual day holds exactly the timer's cycles of a day.
  const Time day = 86'400ull * 8'000'000;
  EXPECT_EQ(clock.cycles_at(day, kTimerInput), 86'400ull * 14'318'180 / 12);
  EXPECT_EQ(clock.cycles_at(8'000'000, Frequency{1}), 1u) << "one second";
  EXPECT_EQ(clock.cycles_at(7'999'999, Frequency{1}), 0u);
}

}  // namespace

namespace {

TEST(ClockDeathTest, ASpeedSettingOutsideItsRangeIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* value : {"fast", "999", "-8000000", "8000000x", "10000000001", "18446744073709551617"}) {
    SCOPED_TRACE(value);
    EXPECT_EXIT(
        {
          setenv("DOSRT_SPEED", value, 1);
          dosrt::devices::configured_rate();
        },
        ::testing::ExitedWithCode(255), "DOSRT_SPEED is not a number of instructions per second: ");
  }
  EXPECT_EXIT(
      {
        setenv("DOSRT_SPEED", "1000", 1);
        std::exit(dosrt::devices::configured_rate() == 1000 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
