// The board: ports answered by their chips or by nobody, the order of the
// wake-ups, and the interrupt lines reaching the controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dosrt/devices/board.h"

namespace {

using dosrt::devices::Board;
using dosrt::devices::Device;
using dosrt::devices::Time;

// A chip with a byte register per port, which notes what happened to it.
class Latch : public Device {
 public:
  explicit Latch(std::string tag) : tag_(std::move(tag)) {}
  const char* name() const override { return tag_.c_str(); }
  uint8_t read(uint16_t port) override { return uint8_t(value_ + (port & 0xF)); }
  void write(uint16_t port, uint8_t v) override {
    log.push_back(tag_ + " " + std::to_string(port) + "=" + std::to_string(v));
    value_ = v;
  }
  void wake(Time t) override {
    log.push_back(tag_ + " woke at " + std::to_string(t));
    if (again) (*board).wake_at(*this, t + again);
    again = 0;
  }
  static inline std::vector<std::string> log;
  Board* board = nullptr;
  Time again = 0;  // a wake-up asks for the next one this much later

 private:
  std::string tag_;
  uint8_t value_ = 0x40;
};

TEST(Board, PortsNoChipClaimsReadAllOnesAndIgnoreWrites) {
  Board board;
  Latch::log.clear();
  EXPECT_EQ(board.read(0x61), 0xFF);
  EXPECT_EQ(board.read_word(0xFFFF), 0xFFFF);
  board.write(0x61, 0x12);
  board.write_word(0x20, 0x3456);
  EXPECT_EQ(board.device_at(0x61), nullptr);
  EXPECT_TRUE(Latch::log.empty());
}

TEST(Board, EachPortAnswersToTheChipThatClaimedIt) {
  Board board;
  Latch::log.clear();
  auto& a = board.add(std::make_unique<Latch>("a"));
  auto& b = board.add(std::make_unique<Latch>("b"));
  board.claim(a, 0x40, 0x43);
  board.claim(b, 0x44, 0x44);
  board.claim(a, 0x60, 0x60);  // a chip may hold several ranges
  EXPECT_EQ(board.device_at(0x43), &a);
  EXPECT_EQ(board.device_at(0x44), &b);
  EXPECT_EQ(board.device_at(0x60), &a);
  EXPECT_EQ(board.device_at(0x45), nullptr);
  EXPECT_EQ(board.read(0x41), 0x41);

  // A word is two byte accesses, the low byte first at the lower port, and
  // each half reaches its own chip, or nobody.
  board.write_word(0x43, 0x1122);
  EXPECT_EQ(Latch::log, (std::vector<std::string>{"a 67=34", "b 68=17"}));
  EXPECT_EQ(board.read_word(0x43), 0x1525);
  EXPECT_EQ(board.read_word(0x44), 0xFF15);
}

TEST(Board, ChipsWakeInTheOrderOfTheirTimesAndTimeNeverGoesBack) {
  Board board;
  Latch::log.clear();
  auto& a = board.add(std::make_unique<Latch>("a"));
  auto& b = board.add(std::make_unique<Latch>("b"));
  auto& c = board.add(std::make_unique<Latch>("c"));
  a.board = b.board = c.board = &board;
  board.wake_at(a, 300);
  board.wake_at(b, 100);
  b.again = 150;             // b's wake-up at 100 asks for 250, before a's
  board.wake_at(c, 50);
  board.wake_at(c, 500);     // the later request replaces the first
  EXPECT_TRUE(board.take_attention()) << "a new wake-up changes the next block";
  EXPECT_FALSE(board.take_attention());
  EXPECT_EQ(board.next_wake(), 100u);

  board.advance_to(299);
  EXPECT_EQ(Latch::log, (std::vector<std::string>{"b woke at 100", "b woke at 250"}));
  EXPECT_EQ(board.now(), 299u);
  EXPECT_EQ(board.next_wake(), 300u);
  board.advance_to(10);
  EXPECT_EQ(board.now(), 299u);
  board.advance_to(1000);
  EXPECT_EQ(Latch::log.back(), "c woke at 500");
  EXPECT_EQ(board.next_wake(), dosrt::devices::kNever);
  board.wake_at(a, 2000);
  board.cancel_wake(a);
  EXPECT_EQ(board.next_wake(), dosrt::devices::kNever);
}

// A controller that keeps the levels of its lines; the lowest high line
// requests.
class Lines : public dosrt::devices::InterruptController {
 public:
  const char* name() const override { return "lines"; }
  uint8_t read(uint16_t) override { return 0; }
  void write(uint16_t, uint8_t) override {}
  void set_line(int irq, bool high) override { level[irq] = high; }
  bool requesting() const override {
    for (bool l : level)
      if (l) return true;
    return false;
  }
  uint8_t acknowledge() override {
    for (int i = 0; i < 16; ++i)
      if (level[i]) return uint8_t(8 + i);
    return 0;
  }
  bool any_unmasked() const override { return true; }
  bool level[16] = {};
};

TEST(Board, LinesReachTheControllerAndAskForAttention) {
  Board board;
  EXPECT_FALSE(board.requesting()) << "no controller, no request";
  board.set_line(3, true);  // nowhere to go yet
  board.take_attention();
  auto& lines = board.add(std::make_unique<Lines>());
  board.set_controller(lines);
  board.set_line(3, true);
  EXPECT_TRUE(board.take_attention());
  EXPECT_TRUE(board.requesting());
  EXPECT_EQ(board.acknowledge(), 0x0B);
  board.set_line(3, false);
  EXPECT_FALSE(board.requesting());
}

}  // namespace
