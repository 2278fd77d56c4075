// The 8254 as software programs it: modes 0-3 counting down, the access
// modes and latches, BCD, new counts in the middle of a count, counter 0's
// interrupt line, and counter 2 behind port 61h.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dosrt/devices/board.h"
#include "dosrt/devices/interval_timer.h"
#include "dosrt/devices/system_port.h"

namespace {

using dosrt::devices::Board;
using dosrt::devices::IntervalTimer;
using dosrt::devices::SystemPort;
using dosrt::devices::Time;

// Twelve instructions to a timer cycle: the board's rate is the timer's
// crystal.
constexpr uint64_t kRate = 14'318'180;
constexpr Time kCycle = 12;

// A controller that counts the rising edges of line 0.
class EdgeCounter : public dosrt::devices::InterruptController {
 public:
  const char* name() const override { return "edges"; }
  uint8_t read(uint16_t) override { return 0; }
  void write(uint16_t, uint8_t) override {}
  void set_line(int irq, bool high) override {
    if (irq == 0 && high && !level) edges.push_back(board->now() / kCycle);
    if (irq == 0) level = high;
  }
  bool requesting() const override { return false; }
  uint8_t acknowledge() override { return 0; }
  bool any_unmasked() const override { return true; }
  Board* board = nullptr;
  bool level = false;
  std::vector<uint64_t> edges;  // in timer cycles
};

struct Rig {
  Rig() {
    edges = &board.add(std::make_unique<EdgeCounter>());
    edges->board = &board;
    board.set_controller(*edges);
    timer = &board.add(std::make_unique<IntervalTimer>(board));
    port61 = &board.add(std::make_unique<SystemPort>(board, *timer));
    edges->edges.clear();
  }
  // Moves on to timer cycle c (plus a few instructions, inside that cycle).
  void at(uint64_t c) { board.advance_to(c * kCycle + 3); }
  uint16_t latched(int counter) {
    board.write(0x43, uint8_t(counter << 6));
    const uint8_t low = board.read(uint16_t(0x40 + counter));
    return uint16_t(low | board.read(uint16_t(0x40 + counter)) << 8);
  }
  uint8_t status(int counter) {
    board.write(0x43, uint8_t(0xE0 | 2 << counter));  // read-back of the status only
    return board.read(uint16_t(0x40 + counter));
  }
  bool out(int counter) { return status(counter) & 0x80; }
  // Counter 0 in a mode with a count, LSB then MSB, at cycle c.
  void program(int mode, uint16_t count, uint64_t c) {
    at(c);
    board.write(0x43, uint8_t(0x30 | mode << 1));
    board.write(0x40, uint8_t(count));
    board.write(0x40, uint8_t(count >> 8));
  }

  Board board{kRate};
  EdgeCounter* edges;
  IntervalTimer* timer;
  SystemPort* port61;
};

struct ModeCase {
  const char* name;
  int mode;
  uint16_t count;
  // Count and output at cycles 1, 2, ... after the count was written (the
  // count loads on the first of them).
  std::vector<uint16_t> counts;
  std::string outs;  // 'H' high, 'L' low
};

class TimerModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TimerModes, CountAndOutputFollowTheMode) {
  const ModeCase& c = GetParam();
  Rig rig;
  rig.program(c.mode, c.count, 1000);
  for (size_t i = 0; i < c.counts.size(); ++i) {
    rig.at(1001 + i);
    EXPECT_EQ(rig.latched(0), c.counts[i]) << "cycle " << i + 1;
    EXPECT_EQ(rig.out(0) ? 'H' : 'L', c.outs[i]) << "cycle " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Timer, TimerModes,
    ::testing::Values(
        // Interrupt on terminal count: low until the count runs out, then
        // high, while the count goes on through 0 to FFFFh.
        ModeCase{"mode0", 0, 3, {3, 2, 1, 0, 0xFFFF, 0xFFFE}, "LLLHHH"},
        // Rate generator: low for one cycle when the count reaches 1, then
        // loaded again.
        ModeCase{"mode2", 2, 3, {3, 2, 1, 3, 2, 1, 3}, "HHLHHLH"},
        // Square wave: the count runs down by two; an odd count is high one
        // cycle longer than low.
        ModeCase{"mode3_even", 3, 4, {4, 2, 4, 2, 4}, "HHLLH"},
        ModeCase{"mode3_odd", 3, 5, {4, 2, 0, 4, 2, 4}, "HHHLLH"},
        // Software triggered strobe: one cycle low when the count runs out.
        ModeCase{"mode4", 4, 2, {2, 1, 0, 0xFFFF}, "HHLH"},
        // Mode 1 waits for its gate, which counter 0 never sees rise.
        ModeCase{"mode1", 1, 3, {3, 3, 3}, "HHH"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Timer, TheBiosSettingTicksEvery65536CyclesOnLineZero) {
  Rig rig;
  rig.program(3, 0, 0);  // as the BIOS does: mode 3, 65536
  rig.board.advance_to(4 * 65536 * kCycle + 100);
  EXPECT_EQ(rig.edges->edges, (std::vector<uint64_t>{65537, 2 * 65536 + 1, 3 * 65536 + 1, 4 * 65536 + 1}));
  // Mode 2 with 1000: one edge per 1000 cycles, each at its wake-up.
  rig.at(400000);
  rig.edges->edges.clear();
  rig.program(2, 1000, 400000);
  rig.board.advance_to(403500 * kCycle);
  EXPECT_EQ(rig.edges->edges, (std::vector<uint64_t>{401001, 402001, 403001}));
  // Mode 0 raises the line once, when the count runs out.
  rig.at(500000);
  rig.edges->edges.clear();
  rig.program(0, 500, 500000);
  rig.board.advance_to(600000 * kCycle);
  EXPECT_EQ(rig.edges->edges, (std::vector<uint64_t>{500501}));
}

TEST(Timer, AccessModesAndLatches) {
  Rig rig;
  rig.at(100);
  rig.board.write(0x43, 0x14);  // counter 0, LSB only, mode 2
  rig.board.write(0x40, 50);
  rig.at(111);
  EXPECT_EQ(rig.board.read(0x40), 40);
  EXPECT_EQ(rig.board.read(0x40), 40) << "LSB only: every read is the low byte";
  rig.board.write(0x43, 0x24);  // MSB only, mode 2
  rig.board.write(0x40, 0x02);  // 0200h
  rig.at(121);
  EXPECT_EQ(rig.board.read(0x40), 0x01) << "MSB only: 0200h less 9 is 01F7h";

  // LSB then MSB: a latch holds the count until both bytes are read, and a
  // second latch before that changes nothing.
  rig.program(2, 0x1234, 200);
  rig.at(201 + 0x34);
  rig.board.write(0x43, 0x00);
  rig.at(300);
  rig.board.write(0x43, 0x00);
  EXPECT_EQ(rig.board.read(0x40), 0x00);
  rig.at(400);
  EXPECT_EQ(rig.board.read(0x40), 0x12);
  EXPECT_EQ(rig.latched(0), 0x1234 - 400 + 201) << "the next latch is new";

  // Read-back of the status: output, null count, and the control word.
  rig.at(1000);
  rig.board.write(0x43, 0x36);
  EXPECT_EQ(rig.status(0), 0x80 | 0x40 | 0x36) << "no count given yet";
  rig.board.write(0x40, 0x00);
  rig.board.write(0x40, 0x10);
  EXPECT_EQ(rig.status(0) & 0x40, 0x40) << "the count loads on the next cycle";
  rig.at(1001);
  EXPECT_EQ(rig.status(0) & 0x40, 0x00);
  EXPECT_EQ(rig.board.read(0x43), 0xFF) << "the control register cannot be read";
}

TEST(Timer, BcdCountsInDecimal) {
  Rig rig;
  rig.at(10);
  rig.board.write(0x43, 0x31);  // mode 0, BCD
  rig.board.write(0x40, 0x00);
  rig.board.write(0x40, 0x01);  // 100
  rig.at(11 + 1);
  EXPECT_EQ(rig.latched(0), 0x0099);
  rig.at(11 + 101);
  EXPECT_EQ(rig.latched(0), 0x9999) << "past 0 the count goes on from 9999";
}

TEST(Timer, ANewCountWaitsForTheEndOfTheCycleOrHalf) {
  Rig rig;
  rig.program(2, 10, 0);  // loaded at cycle 1
  rig.at(4);              // count 7
  rig.board.write(0x40, 3);
  rig.board.write(0x40, 0);
  rig.at(9);
  EXPECT_EQ(rig.latched(0), 2) << "the old count runs on";
  rig.at(11);
  EXPECT_EQ(rig.latched(0), 3) << "then the new one is loaded";
  rig.at(14);
  EXPECT_EQ(rig.latched(0), 3);

  // Mode 3 takes the new count at the end of the half in hand.
  rig.program(3, 8, 100);  // high 101-104, low 105-108
  rig.at(102);
  rig.board.write(0x40, 4);
  rig.board.write(0x40, 0);
  rig.at(104);
  EXPECT_TRUE(rig.out(0));
  EXPECT_EQ(rig.latched(0), 2);
  rig.at(105);
  EXPECT_FALSE(rig.out(0)) << "the new count starts with the low half";
  EXPECT_EQ(rig.latched(0), 4);
  rig.at(107);
  EXPECT_TRUE(rig.out(0));

  // In mode 0 the first byte stops the count and the second starts it anew.
  rig.program(0, 100, 200);
  rig.at(250);
  rig.board.write(0x40, 20);
  EXPECT_FALSE(rig.out(0));
  rig.at(260);
  rig.board.write(0x40, 0);
  rig.at(262);
  EXPECT_EQ(rig.latched(0), 19);
}

// Port 61h: counter 2's gate and output, and the refresh bit of counter 1.
TEST(Timer, SystemPortGatesCounterTwoAndShowsTheRefresh) {
  Rig rig;
  rig.at(10);
  rig.board.write(0x61, 0x00);
  rig.board.write(0x43, 0xB0);  // counter 2, LSB then MSB, mode 0
  rig.board.write(0x42, 50);
  rig.board.write(0x42, 0);
  rig.at(100);
  EXPECT_EQ(rig.latched(2), 50) << "the gate is low: no counting";
  EXPECT_EQ(rig.board.read(0x61) & 0x20, 0x00);
  rig.board.write(0x61, 0x03);
  EXPECT_EQ(rig.board.read(0x61) & 0x0F, 0x03) << "the low bits read back";
  rig.at(130);
  EXPECT_EQ(rig.latched(2), 20);
  rig.at(151);
  EXPECT_EQ(rig.board.read(0x61) & 0x20, 0x20) << "counter 2 ran out";

  // The refresh bit changes with every 18 cycles of counter 1, the BIOS's
  // setting.
  std::string bits;
  for (uint64_t c = 1000; c < 1000 + 18 * 6; c += 9) {
    rig.at(c);
    bits += (rig.board.read(0x61) & 0x10) ? '1' : '0';
  }
  EXPECT_TRUE(bits == "110011001100" || bits == "001100110011" || bits == "100110011001" || bits == "011001100110")
      << bits;
  EXPECT_EQ(rig.board.read(0x61) & 0xC0, 0x00);
}

}  // namespace
