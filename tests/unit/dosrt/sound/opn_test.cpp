// The OPN family's register interface: both chips through one table where
// they agree, the OPNA's second bank and mask where they differ.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dosrt/sound/ym2203.h"
#include "dosrt/sound/ym2608.h"

namespace {

using dosrt::sound::Chip;
using dosrt::sound::Cycles;
using dosrt::sound::kNever;

struct Model {
  const char* name;
  std::function<std::unique_ptr<Chip>()> make;
  Cycles timer_a_step;  // master cycles per timer A step after a reset
  uint8_t id;           // what register FFh reads
};

const Model kModels[] = {
    {"YM2203", [] { return std::make_unique<dosrt::sound::Ym2203>(); }, 72, 0x00},
    {"YM2608", [] { return std::make_unique<dosrt::sound::Ym2608>(); }, 144, 0x01},
};

class Opn : public ::testing::TestWithParam<Model> {
 protected:
  void SetUp() override { chip = GetParam().make(); }
  void set(uint8_t reg, uint8_t value, Cycles at = 0) {
    chip->write(0, reg, at);
    chip->write(1, value, at);
  }
  uint8_t get(uint8_t reg, Cycles at = 0) {
    chip->write(0, reg, at);
    return chip->read(1, at);
  }
  uint8_t status(Cycles at) { return chip->read(0, at); }
  std::unique_ptr<Chip> chip;
};

TEST_P(Opn, ADataWriteKeepsTheChipBusyForItsWriteTime) {
  EXPECT_EQ(status(0), 0x00);
  chip->write(0, 0x28, 1000);
  EXPECT_EQ(status(1000), 0x00) << "an address write does not set busy";
  chip->write(1, 0x00, 1000);
  EXPECT_EQ(status(1000), 0x80);
  EXPECT_EQ(status(1000 + 82), 0x80);
  EXPECT_EQ(status(1000 + 83), 0x00);
}

TEST_P(Opn, TheSsgRegistersReadBackAndTheIdTellsTheChip) {
  for (uint8_t reg = 0; reg < 0x0E; ++reg) set(reg, uint8_t(0x50 + reg));
  for (uint8_t reg = 0; reg < 0x0E; ++reg) EXPECT_EQ(get(reg), 0x50 + reg) << int(reg);
  set(0x07, 0x3F);  // both I/O ports inputs: nothing drives their pins
  set(0x0E, 0x12);
  EXPECT_EQ(get(0x0E), 0xFF);
  set(0x07, 0x7F);  // port A an output
  EXPECT_EQ(get(0x0E), 0x12);
  set(0x30, 0x71);
  EXPECT_EQ(get(0x30), 0x00) << "FM registers cannot be read";
  EXPECT_EQ(get(0xFF), GetParam().id);
}

TEST_P(Opn, TimersSetTheirFlagsAtOverflowOnlyWhileEnabled) {
  const Cycles step = GetParam().timer_a_step;
  set(0x24, 0xFA);  // NA = 3E8h + 2 = 1002: 22 steps
  set(0x25, 0x02);
  set(0x26, 0xFE);       // NB = 254: 2 steps of 16
  set(0x27, 0x0F, 100);  // load and enable both
  const Cycles a = 100 + 22 * step, b = 100 + 2 * 16 * step;
  EXPECT_EQ(chip->next_event(), a);
  EXPECT_EQ(status(a - 1) & 0x03, 0x00);
  EXPECT_FALSE(chip->irq_line());
  EXPECT_EQ(status(a) & 0x03, 0x01);
  EXPECT_TRUE(chip->irq_line());
  EXPECT_EQ(chip->next_event(), b) << "only timer B can still change the line";
  EXPECT_EQ(status(b) & 0x03, 0x03);
  set(0x27, 0x1F, b);  // reset A's flag; both keep running
  EXPECT_EQ(status(b) & 0x03, 0x02);
  set(0x27, 0x3F, b);
  EXPECT_EQ(status(b) & 0x03, 0x00);
  EXPECT_FALSE(chip->irq_line());
  EXPECT_EQ(status(100 + 44 * step) & 0x03, 0x01) << "the timer reloaded and ran on";
  // Loaded but not enabled: the timer runs and no flag is set.
  set(0x27, 0x33, 100 + 44 * step);
  EXPECT_EQ(status(100 + 1000 * step) & 0x03, 0x00);
  EXPECT_FALSE(chip->irq_line());
  EXPECT_EQ(chip->next_event(), kNever);
}

TEST_P(Opn, ThePrescalerScalesTheTimers) {
  set(0x2F, 0);  // divide by 2 instead of 6
  set(0x24, 0xFF);
  set(0x25, 0x03);  // one step
  set(0x27, 0x05, 0);
  EXPECT_EQ(chip->next_event(), GetParam().timer_a_step / 3);
}

INSTANTIATE_TEST_SUITE_P(Chips, Opn, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Opn, BothChipsTimeTheSameValueAlikeAtTheirBoardClocks) {
  EXPECT_EQ(uint64_t(dosrt::sound::Ym2608::kMasterHz) * 72, uint64_t(dosrt::sound::Ym2203::kMasterHz) * 144);
}

TEST(Ym2608, SecondBankStatusOneAndTheInterruptMask) {
  dosrt::sound::Ym2608 chip;
  EXPECT_EQ(chip.read(2, 0), 0x00) << "status 1: the ADPCM flags are masked after a reset";
  chip.write(2, 0x10, 10);
  EXPECT_EQ(chip.read(0, 10), 0x00);
  chip.write(3, 0x80, 10);
  EXPECT_EQ(chip.read(0, 10), 0x80) << "a second-bank write is busy too";
  EXPECT_EQ(chip.read(3, 10), 0x00);
  // Register 29h: six channels on, no flag reaches the interrupt output.
  chip.write(0, 0x29, 100);
  chip.write(1, 0x80, 100);
  chip.write(0, 0x27, 100);
  chip.write(1, 0x05, 100);
  EXPECT_EQ(chip.next_event(), kNever);
  EXPECT_EQ(chip.read(2, 100 + 1024 * 144) & 0x03, 0x01) << "status 1 shows the flag";
  EXPECT_FALSE(chip.irq_line());
  chip.write(0, 0x29, 200000);
  chip.write(1, 0x83, 200000);
  EXPECT_TRUE(chip.irq_line());
}

}  // namespace
