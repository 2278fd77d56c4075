// The sound cards on the board: a chip's timer reaches the card's interrupt
// line at the board's time for the chip's clock, a card without an
// interrupt line asks for no wake-ups, and the DSP moves its bytes through
// the card's DMA channel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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
    dosrt::devices::install_sound_cards(board, dma);
  }
  void set(uint16_t port, uint8_t reg, uint8_t value) {
    board.write(port, reg);
    board.write(uint16_t(port + 2), value);
  }
  Board board{8'000'000};
  dosrt::devices::DmaControllers& dma = board.add(std::make_unique<dosrt::devices::DmaControllers>(board));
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

// The Sound Blaster's DSP takes its bytes from DMA channel 1 at its sample
// period, 100 us (800 instructions) here, and raises IRQ 7 when the block
// has played; the count software reads shows how far it got.
struct SbDma : SoundCard {
  static constexpr dosrt::devices::Time kByte = 800;

  // Channel 1 set for a read of 16 bytes at 1000h, masked.
  void program_channel() {
    for (auto [port, value] : std::vector<std::pair<uint16_t, uint8_t>>{
             {0x0A, 0x05}, {0x0C, 0}, {0x0B, 0x49}, {0x02, 0x00}, {0x02, 0x10}, {0x83, 0}, {0x03, 15}, {0x03, 0}})
      board.write(port, value);
  }
  void play_16_bytes() {
    for (uint8_t b : {0x40, 156, 0x14, 15, 0}) board.write(0x22C, b);
  }
  uint16_t count() {
    board.write(0x0C, 0);
    const uint8_t low = board.read(0x03);
    return uint16_t(low | board.read(0x03) << 8);
  }
};

TEST_F(SbDma, TheBlockPlaysAtTheSamplePeriodAndEndsWithTheInterrupt) {
  install("sb");
  program_channel();
  board.write(0x0A, 0x01);
  play_16_bytes();
  EXPECT_EQ(count(), 14) << "the first byte at once";
  board.advance_to(5 * kByte + 1);
  EXPECT_EQ(count(), 9);
  EXPECT_EQ(board.next_wake(), 16 * kByte);
  board.advance_to(16 * kByte - 1);
  EXPECT_TRUE(lines.log.empty());
  EXPECT_EQ(count(), 0xFFFF) << "the last byte has gone";
  board.advance_to(16 * kByte);
  EXPECT_EQ(lines.log, std::vector<std::string>{"7 high"});
  EXPECT_EQ(board.read(0x08), 0x02) << "channel 1 at its terminal count";
  board.read(0x22E);
  EXPECT_EQ(lines.log, (std::vector<std::string>{"7 high", "7 low"}));
  EXPECT_EQ(board.next_wake(), kNever);
}

TEST_F(SbDma, AMaskedChannelStallsTheDspUntilItIsOpened) {
  install("sb");
  program_channel();
  play_16_bytes();
  EXPECT_EQ(board.next_wake(), kNever) << "no interrupt can come";
  board.advance_to(40 * kByte);
  EXPECT_EQ(board.read(0x08), 0x20) << "the DSP's request is up on channel 1";
  EXPECT_EQ(count(), 15);
  board.write(0x0A, 0x01);
  EXPECT_EQ(count(), 14) << "served from the moment it was opened";
  EXPECT_EQ(board.next_wake(), 56 * kByte);
  board.advance_to(56 * kByte);
  EXPECT_EQ(lines.log, std::vector<std::string>{"7 high"});
  EXPECT_EQ(board.read(0x08), 0x02);
}

TEST_F(SbDma, TheCardsChannelIsTheSettings) {
  install("sb.3");
  program_channel();
  board.write(0x0A, 0x01);
  play_16_bytes();
  board.advance_to(20 * kByte);
  EXPECT_EQ(count(), 15) << "channel 1 is not the card's";
  EXPECT_TRUE(lines.log.empty());
  EXPECT_EQ(board.read(0x08), 0x80) << "the DSP waits on channel 3";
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
        dosrt::devices::DmaControllers dma(board);
        dosrt::devices::install_sound_cards(board, dma);
      },
      ::testing::ExitedWithCode(255), "DOSRT_SOUND=opna@1x8: '1x8' is not a port");
}

}  // namespace
