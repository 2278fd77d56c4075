// The sound cards on the board: a chip's timer reaches the card's interrupt
// line at the board's time for the chip's clock, and a card without an
// interrupt line asks for no wake-ups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dosrt/devices/board.h"
#include "dosrt/devices/sound_card.h"

namespace {

using dosrt::devices::Board;
using dosrt::devices::kNever;

// A controller that notes the lines it is given.
class Lines : public dosrt::devices::InterruptController {
 public:
  const char* name() const override { return "lines"; }
  uint8_t read(uint16_t) override { return 0xFF; }
  void write(uint16_t, uint8_t) override {}
  void set_line(int irq, bool high) override { log.push_back(std::to_string(irq) + (high ? " high" : " low")); }
  bool requesting() const override { return false; }
  uint8_t acknowledge() override { return 0; }
  bool any_unmasked() const override { return true; }
  std::vector<std::string> log;
};

struct SoundCard : ::testing::Test {
  void install(const char* setting) {
    setenv("DOSRT_SOUND", setting, 1);
    board.set_controller(lines);
    dosrt::devices::install_sound_cards(board);
  }
  void set(uint16_t port, uint8_t reg, uint8_t value) {
    board.write(port, reg);
    board.write(uint16_t(port + 2), value);
  }
  Board board{8'000'000};
  Lines lines;
};

TEST_F(SoundCard, ATimerRaisesTheCardsLineWhenItsTimeComes) {
  install("opn:5");
  set(0x188, 0x24, 0xFF);
  set(0x188, 0x25, 0x03);  // one step: 72 cycles at 3.9936 MHz, 144.2 instructions
  set(0x188, 0x27, 0x05);
  EXPECT_EQ(board.next_wake(), 145u);
  board.advance_to(144);
  EXPECT_TRUE(lines.log.empty());
  board.advance_to(145);
  EXPECT_EQ(lines.log, std::vector<std::string>{"5 high"});
  EXPECT_EQ(board.next_wake(), kNever) << "the line is up until the flag is reset";
  set(0x188, 0x27, 0x15);
  EXPECT_EQ(lines.log, (std::vector<std::string>{"5 high", "5 low"}));
  EXPECT_EQ(board.next_wake(), 289u) << "the second overflow, 144 cycles from the start";
  EXPECT_EQ(board.device_at(0x18A)->name(), std::string("YM2203"));
}

TEST_F(SoundCard, ACardWithoutAnInterruptLineAsksForNoWakeUps) {
  install("opl2");
  board.write(0x388, 0x02);
  board.write(0x389, 0xFF);
  board.write(0x388, 0x04);
  board.write(0x389, 0x01);
  EXPECT_EQ(board.next_wake(), kNever);
  board.advance_to(1000);
  EXPECT_EQ(board.read(0x388) & 0xE0, 0xC0) << "the flag is there when read";
  EXPECT_TRUE(lines.log.empty());
}

TEST_F(SoundCard, NoneLeavesEveryPortToNobody) {
  install("none");
  for (uint16_t port : {0x188, 0x18A, 0x388, 0x226, 0x22A}) EXPECT_EQ(board.device_at(port), nullptr) << port;
}

TEST(SoundCardDeathTest, ABadSettingEndsTheRunNamingIt) {
  EXPECT_EXIT(
      {
        setenv("DOSRT_SOUND", "opna@1x8", 1);
        Board board;
        dosrt::devices::install_sound_cards(board);
      },
      ::testing::ExitedWithCode(255), "DOSRT_SOUND=opna@1x8: '1x8' is not a port");
}

}  // namespace
