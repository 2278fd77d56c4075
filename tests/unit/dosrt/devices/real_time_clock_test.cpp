// The MC146818 as software reads it: the time running on the board's clock
// in the modes of register B, the update-in-progress window, the event
// flags of register C and line 8, and the CMOS memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dosrt/devices/board.h"
#include "dosrt/devices/real_time_clock.h"

namespace {

using dosrt::devices::Board;
using dosrt::devices::CalendarTime;
using dosrt::devices::RealTimeClock;
using dosrt::devices::Time;

constexpr Time kSecond = 1'000'000;  // a microsecond an instruction

// A controller that keeps the level of line 8.
class Line8 : public dosrt::devices::InterruptController {
 public:
  const char* name() const override { return "line 8"; }
  uint8_t read(uint16_t) override { return 0; }
  void write(uint16_t, uint8_t) override {}
  void set_line(int irq, bool high) override {
    if (irq == 8) high_ = high, rises += high;
  }
  bool requesting() const override { return high_; }
  uint8_t acknowledge() override { return 0x70; }
  bool any_unmasked() const override { return true; }
  int rises = 0;

 private:
  bool high_ = false;
};

struct Rig {
  explicit Rig(const CalendarTime& t) {
    board.set_controller(lines);
    rtc = &board.add(std::make_unique<RealTimeClock>(board));
    rtc->set_clock(t);
  }
  uint8_t reg(uint8_t index) {
    board.write(0x70, index);
    return board.read(0x71);
  }
  void set(uint8_t index, uint8_t value) {
    board.write(0x70, index);
    board.write(0x71, value);
  }
  // The time and date registers as "YY-MM-DD w HH:MM:SS", in hexadecimal.
  std::string shown() {
    char s[32];
    std::snprintf(s, sizeof s, "%02X-%02X-%02X %X %02X:%02X:%02X", reg(9), reg(8), reg(7), reg(6), reg(4), reg(2),
                  reg(0));
    return s;
  }
  void after(Time t) { board.advance_to(board.now() + t); }

  Board board{kSecond};
  Line8 lines;
  RealTimeClock* rtc;
};

// 2024-02-28, a Wednesday, half a second before midnight.
constexpr CalendarTime kLeapEve{2024, 2, 28, 3, 23, 59, 59, 50};

TEST(RealTimeClock, TheTimeRunsOnTheBoardsClockInTheModesOfRegisterB) {
  Rig rig(kLeapEve);
  EXPECT_EQ(rig.shown(), "24-02-28 4 23:59:59") << "BCD, 24 hours, 1 = Sunday";
  rig.after(kSecond / 2 - 1);
  EXPECT_EQ(rig.shown(), "24-02-28 4 23:59:59");
  rig.after(1);
  EXPECT_EQ(rig.shown(), "24-02-29 5 00:00:00") << "the update comes at the second";
  rig.after(kSecond * (13 * 3600 + 5 * 60 + 7));
  EXPECT_EQ(rig.shown(), "24-02-29 5 13:05:07");
  rig.set(0x0B, 0x06);  // binary, 24 hours
  EXPECT_EQ(rig.shown(), "18-02-1D 5 0D:05:07");
  rig.set(0x0B, 0x00);  // BCD, 12 hours: the PM bit
  EXPECT_EQ(rig.reg(4), 0x81);
  rig.set(0x00, 0x30);  // writing the time changes nothing
  EXPECT_EQ(rig.reg(0), 0x07);
  rig.after(kSecond * 11 * 3600);
  EXPECT_EQ(rig.reg(4), 0x12) << "midnight is 12 AM";
  rig.after(kSecond * 366 * 86400);
  rig.set(0x0B, 0x02);
  EXPECT_EQ(rig.shown(), "25-03-02 1 00:05:07") << "a year on, past the leap day";
}

// A program waits for the update-in-progress bit and then for its end: both
// come within a second, and the bit is set for 2228 microseconds of each.
TEST(RealTimeClock, TheUpdateBitIsSetAroundEachSecondsUpdate) {
  Rig rig({2024, 6, 1, 6, 12, 0, 0, 0});
  rig.after(kSecond / 3);
  Time set = 0, first = 0, last = 0;
  for (Time t = 0; t < kSecond; ++t) {
    if (rig.reg(0x0A) & 0x80) {
      if (!set) first = t;
      last = t;
      ++set;
    }
    rig.after(1);
  }
  EXPECT_EQ(set, 244u + 1984u);
  EXPECT_EQ(last - first + 1, set) << "one window";
  EXPECT_EQ(first, kSecond - kSecond / 3 - 244);
  EXPECT_EQ(rig.reg(0x0A) & 0x7F, RealTimeClock::kBiosA);
  rig.set(0x0B, 0x82);  // SET stops the updates
  rig.after(kSecond - 100);
  EXPECT_EQ(rig.reg(0x0A) & 0x80, 0);
}

TEST(RealTimeClock, RegisterCFlagsTheEventsAndLineEightFollowsTheEnabledOnes) {
  Rig rig({2024, 6, 1, 6, 12, 0, 0, 0});
  EXPECT_EQ(rig.reg(0x0C), 0x00);
  rig.after(kSecond / 2);
  EXPECT_EQ(rig.reg(0x0C), 0x40) << "1024 Hz periods passed, nothing enabled";
  rig.after(kSecond);
  EXPECT_EQ(rig.reg(0x0C), 0x50) << "and an update";
  EXPECT_EQ(rig.reg(0x0C), 0x00) << "reading C cleared them";

  // The periodic interrupt at 1024 Hz: the line rises at each period until
  // C is read.
  rig.set(0x0B, 0x42);
  EXPECT_EQ(rig.lines.rises, 0);
  EXPECT_GT(rig.board.next_wake(), rig.board.now());
  EXPECT_LE(rig.board.next_wake() - rig.board.now(), kSecond / 1024 + 1) << "woken at the next period";
  rig.board.advance_to(rig.board.next_wake());
  EXPECT_EQ(rig.lines.rises, 1);
  EXPECT_TRUE(rig.lines.requesting());
  rig.after(10 * kSecond / 1024);
  EXPECT_EQ(rig.lines.rises, 1) << "the line stays high until C is read";
  EXPECT_EQ(rig.reg(0x0C), 0xC0);
  EXPECT_FALSE(rig.lines.requesting());
  rig.board.advance_to(rig.board.next_wake());
  EXPECT_EQ(rig.lines.rises, 2);
  rig.reg(0x0C);

  // The alarm: hours and minutes don't care, the second 30.
  rig.set(0x0B, 0x22);
  rig.set(0x01, 0x30);
  rig.set(0x03, 0xC0);
  rig.set(0x05, 0xFF);
  const int before = rig.lines.rises;
  while (rig.reg(0x00) != 0x29) rig.board.advance_to(rig.board.next_wake());
  EXPECT_EQ(rig.lines.rises, before);
  rig.board.advance_to(rig.board.next_wake());
  EXPECT_EQ(rig.reg(0x00), 0x30);
  EXPECT_EQ(rig.lines.rises, before + 1);
  EXPECT_EQ(rig.reg(0x0C), 0xF0);
}

TEST(RealTimeClock, TheCmosMemoryHoldsWhatTheBiosKeeps) {
  Rig rig({2031, 1, 2, 4, 3, 4, 5, 0});
  rig.rtc->set_base_memory(512);
  EXPECT_EQ(rig.reg(0x0D), 0x80) << "valid RAM and time";
  EXPECT_EQ(rig.reg(0x0B), 0x02);
  EXPECT_EQ(rig.reg(0x10), 0x00) << "no diskettes";
  EXPECT_EQ(rig.reg(0x14), 0x20) << "80-column colour, no coprocessor";
  EXPECT_EQ(rig.reg(0x15) | rig.reg(0x16) << 8, 512);
  EXPECT_EQ(rig.reg(0x17) | rig.reg(0x18) << 8, 0) << "no extended memory";
  EXPECT_EQ(rig.reg(0x32), 0x20) << "the century";
  unsigned sum = 0;
  for (uint8_t i = 0x10; i <= 0x2D; ++i) sum += rig.reg(i);
  EXPECT_EQ(rig.reg(0x2E) << 8 | rig.reg(0x2F), int(sum));
  rig.set(0x50, 0xA5);
  EXPECT_EQ(rig.reg(0x50), 0xA5);
  rig.set(0x0D, 0x00);
  EXPECT_EQ(rig.reg(0x0D), 0x80);
  EXPECT_EQ(rig.board.read(0x70), 0xFF);
  rig.board.write(0x70, 0x80 | 0x32);  // with the NMI mask bit
  EXPECT_EQ(rig.board.read(0x71), 0x20);
}

}  // namespace
