// The Sound Blaster DSP's reset, answers and interrupt at its ports.
#include <gtest/gtest.h>

#include "dosrt/sound/sb_dsp.h"

namespace {

using dosrt::sound::SbDsp;

TEST(SbDsp, ResetAnswersAaAfterItsTime) {
  SbDsp dsp;
  dsp.write(0x06, 1, 0);
  EXPECT_EQ(dsp.read(0x0C, 2), 0xFF) << "held in reset, it takes no byte";
  dsp.write(0x06, 0, 3);
  EXPECT_EQ(dsp.read(0x0E, 3), 0x7F);
  EXPECT_EQ(dsp.read(0x0E, 3 + SbDsp::kResetCycles - 1), 0x7F);
  EXPECT_EQ(dsp.read(0x0E, 3 + SbDsp::kResetCycles), 0xFF);
  EXPECT_EQ(dsp.read(0x0A, 200), 0xAA);
  EXPECT_EQ(dsp.read(0x0E, 200), 0x7F);
  EXPECT_EQ(dsp.read(0x0A, 200), 0xAA) << "an empty output repeats its last byte";
  EXPECT_EQ(dsp.read(0x0C, 200), 0x7F);
}

TEST(SbDsp, CommandsAnswerInOrderAndF2hRaisesTheInterrupt) {
  SbDsp dsp;
  dsp.write(0x06, 1, 0);
  dsp.write(0x06, 0, 5);
  const uint64_t t = 500;
  EXPECT_EQ(dsp.read(0x0A, t), 0xAA);
  struct Step {
    std::vector<uint8_t> bytes, answer;
  };
  const Step steps[] = {
      {{0xE1}, {0x02, 0x01}},       {{0xE0, 0x5A}, {0xA5}},         {{0xD1, 0xD8}, {0xFF}}, {{0xD3, 0xD8}, {0x00}},
      {{0xE4, 0x3C, 0xE8}, {0x3C}}, {{0x40, 0xE1, 0x10, 0x80}, {}},  // arguments are never taken for commands
  };
  for (const Step& s : steps) {
    for (uint8_t b : s.bytes) dsp.write(0x0C, b, t);
    for (uint8_t b : s.answer) {
      EXPECT_EQ(dsp.read(0x0E, t), 0xFF);
      EXPECT_EQ(dsp.read(0x0A, t), b);
    }
    EXPECT_EQ(dsp.read(0x0E, t), 0x7F);
  }
  EXPECT_FALSE(dsp.irq_line());
  dsp.write(0x0C, 0xF2, t);
  EXPECT_TRUE(dsp.irq_line());
  dsp.read(0x0E, t);
  EXPECT_FALSE(dsp.irq_line()) << "reading the status acknowledges it";
}

}  // namespace
