// The OPL2's status and timers, as the usual detection reads them.
#include <gtest/gtest.h>

#include "dosrt/sound/ym3812.h"

namespace {

using dosrt::sound::Cycles;

struct Opl2 : ::testing::Test {
  void set(uint8_t reg, uint8_t value, Cycles at) {
    chip.write(0, reg, at);
    chip.write(1, value, at);
  }
  dosrt::sound::Ym3812 chip;
};

TEST_F(Opl2, TheDetectionSequenceSeesTimerOneOverflow) {
  set(0x04, 0x60, 0);  // mask both timers
  set(0x04, 0x80, 0);  // reset the flags
  EXPECT_EQ(chip.read(0, 0), 0x06);
  set(0x02, 0xFF, 10);  // one step
  set(0x04, 0x21, 10);  // start timer 1, mask timer 2
  EXPECT_EQ(chip.read(0, 10 + 287) & 0xE0, 0x00);
  EXPECT_EQ(chip.read(0, 10 + 288) & 0xE0, 0xC0) << "80 microseconds later";
  EXPECT_TRUE(chip.irq_line());
  set(0x04, 0x60, 400);
  set(0x04, 0x80, 400);
  EXPECT_EQ(chip.read(0, 400), 0x06);
  EXPECT_FALSE(chip.irq_line());
}

TEST_F(Opl2, AMaskedTimerSetsNoFlagAndTimerTwoCountsSlower) {
  set(0x03, 0xFE, 0);  // two steps of 320 us
  set(0x04, 0x42, 0);  // start timer 2, mask timer 1
  EXPECT_EQ(chip.next_event(), 2 * 1152u);
  EXPECT_EQ(chip.read(0, 2 * 1152) & 0xE0, 0xA0);
  set(0x02, 0x00, 0);
  set(0x04, 0x41, 3000);  // timer 1 started but masked
  EXPECT_EQ(chip.read(0, 3000 + 256 * 288) & 0x40, 0x00);
  EXPECT_EQ(chip.read(1, 0), 0xFF) << "the data port cannot be read";
}

}  // namespace
