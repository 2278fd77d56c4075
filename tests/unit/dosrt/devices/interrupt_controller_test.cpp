// The 8259A pair as the BIOS and drivers program it: initialisation words,
// masks, priorities, the two kinds of EOI, the registers OCW3 shows, the
// slave behind line 2, and the poll.
#include <gtest/gtest.h>

#include <memory>

#include "dosrt/devices/board.h"
#include "dosrt/devices/interrupt_controller.h"

namespace {

using dosrt::devices::Board;
using dosrt::devices::InterruptControllers;

struct Rig {
  Rig() : pic(board.add(std::make_unique<InterruptControllers>(board))) {}
  // An edge on line irq.
  void pulse(int irq) {
    board.set_line(irq, false);
    board.set_line(irq, true);
  }
  uint8_t irr(uint16_t port) {
    board.write(port, 0x0A);
    return board.read(port);
  }
  uint8_t isr(uint16_t port) {
    board.write(port, 0x0B);
    return board.read(port);
  }
  Board board;
  InterruptControllers& pic;
};

TEST(InterruptControllers, AsTheBiosLeavesThem) {
  Rig rig;
  EXPECT_EQ(rig.board.read(0x21), 0xB8);
  EXPECT_EQ(rig.board.read(0xA1), 0xFF);
  EXPECT_FALSE(rig.board.requesting());
  rig.pulse(0);
  ASSERT_TRUE(rig.board.requesting());
  EXPECT_EQ(rig.board.acknowledge(), 0x08);
  rig.pulse(3);  // masked
  EXPECT_FALSE(rig.board.requesting());
  EXPECT_EQ(rig.irr(0x20), 0x08) << "a masked request is still seen in IRR";
  EXPECT_EQ(rig.isr(0x20), 0x01);
}

TEST(InterruptControllers, TheInitialisationSequenceSetsTheVectors) {
  Rig rig;
  rig.board.write(0x20, 0x11);  // ICW1: edge, cascade, ICW4
  rig.board.write(0x21, 0x50);  // ICW2: vectors 50h-57h
  rig.board.write(0x21, 0x04);  // ICW3: a slave on line 2
  rig.board.write(0x21, 0x01);  // ICW4: 8086
  EXPECT_EQ(rig.board.read(0x21), 0x00) << "the initialisation opens every line";
  rig.board.write(0x21, 0xFE);  // OCW1
  EXPECT_EQ(rig.board.read(0x21), 0xFE);
  rig.pulse(1);
  EXPECT_FALSE(rig.board.requesting());
  rig.pulse(0);
  EXPECT_EQ(rig.board.acknowledge(), 0x50);

  // Single, without ICW4: only ICW2 follows, then the mask.
  rig.board.write(0xA0, 0x12);
  rig.board.write(0xA1, 0x68);
  rig.board.write(0xA1, 0x00);
  EXPECT_EQ(rig.board.read(0xA1), 0x00);
}

// A lower line waits while a higher one is in service; a higher one comes
// through; the EOIs end the interrupts in service in priority order.
TEST(InterruptControllers, PrioritiesAndEndsOfInterrupt) {
  Rig rig;
  rig.board.write(0x21, 0x00);
  rig.pulse(4);
  EXPECT_EQ(rig.board.acknowledge(), 0x0C);
  rig.pulse(6);
  EXPECT_FALSE(rig.board.requesting()) << "line 6 waits for line 4";
  rig.pulse(1);
  ASSERT_TRUE(rig.board.requesting());
  EXPECT_EQ(rig.board.acknowledge(), 0x09) << "line 1 is served within line 4";
  EXPECT_EQ(rig.isr(0x20), 0x12);
  rig.board.write(0x20, 0x20);  // non-specific EOI: the highest, line 1
  EXPECT_EQ(rig.isr(0x20), 0x10);
  EXPECT_FALSE(rig.board.requesting());
  rig.board.write(0x20, 0x64);  // specific EOI for line 4
  EXPECT_EQ(rig.isr(0x20), 0x00);
  ASSERT_TRUE(rig.board.requesting());
  EXPECT_EQ(rig.board.acknowledge(), 0x0E);
  EXPECT_EQ(rig.irr(0x20), 0x00);
  EXPECT_TRUE(rig.board.take_attention()) << "a write to a controller ends the block in hand";

  // Set priority: line 5 lowest makes line 6 the highest.
  rig.board.write(0x20, 0x20);
  rig.board.write(0x20, 0xC5);
  rig.pulse(3);
  rig.pulse(7);
  EXPECT_EQ(rig.board.acknowledge(), 0x0F);
}

TEST(InterruptControllers, TheSlaveAnswersThroughLineTwo) {
  Rig rig;
  rig.board.write(0xA1, 0xFE);  // open line 8
  rig.pulse(8);
  ASSERT_TRUE(rig.board.requesting());
  EXPECT_EQ(rig.board.acknowledge(), 0x70);
  EXPECT_EQ(rig.isr(0x20), 0x04);
  EXPECT_EQ(rig.isr(0xA0), 0x01);
  rig.pulse(8);
  EXPECT_FALSE(rig.board.requesting()) << "in service on both";
  rig.board.write(0xA0, 0x20);
  rig.board.write(0x20, 0x20);
  ASSERT_TRUE(rig.board.requesting());
  EXPECT_EQ(rig.board.acknowledge(), 0x70);

  // Every line masked, the cascade's own included: none can come.
  EXPECT_TRUE(rig.board.any_unmasked());
  rig.board.write(0x21, 0xFB);
  rig.board.write(0xA1, 0xFF);
  EXPECT_FALSE(rig.board.any_unmasked());
  rig.board.write(0xA1, 0xEF);
  EXPECT_TRUE(rig.board.any_unmasked());

  // A device on the bus's line 2 reaches line 9.
  rig.board.write(0x21, 0x00);
  rig.board.write(0xA1, 0x00);
  rig.board.write(0xA0, 0x20);
  rig.board.write(0x20, 0x20);
  rig.pulse(2);
  ASSERT_TRUE(rig.board.requesting());
  EXPECT_EQ(rig.board.acknowledge(), 0x71);
}

TEST(InterruptControllers, PollAndAutomaticEoi) {
  Rig rig;
  rig.board.write(0x21, 0x00);
  rig.pulse(5);
  rig.board.write(0x20, 0x0C);  // OCW3: poll
  EXPECT_EQ(rig.board.read(0x20), 0x85);
  EXPECT_EQ(rig.isr(0x20), 0x20) << "the poll served it";
  rig.board.write(0x20, 0x0C);
  EXPECT_EQ(rig.board.read(0x20), 0x00) << "nothing waits";

  rig.board.write(0x20, 0x11);
  rig.board.write(0x21, 0x08);
  rig.board.write(0x21, 0x04);
  rig.board.write(0x21, 0x03);  // automatic EOI
  rig.board.write(0x21, 0x00);
  rig.pulse(0);
  EXPECT_EQ(rig.board.acknowledge(), 0x08);
  EXPECT_EQ(rig.isr(0x20), 0x00);
  rig.pulse(0);
  EXPECT_TRUE(rig.board.requesting());
}

TEST(InterruptControllers, ALineHeldHighInLevelModeRequestsAgain) {
  Rig rig;
  rig.board.write(0x20, 0x19);  // ICW1: level triggered
  rig.board.write(0x21, 0x08);
  rig.board.write(0x21, 0x04);
  rig.board.write(0x21, 0x01);
  rig.board.write(0x21, 0x00);
  rig.board.set_line(3, true);
  EXPECT_EQ(rig.board.acknowledge(), 0x0B);
  rig.board.write(0x20, 0x20);
  EXPECT_TRUE(rig.board.requesting());
  rig.board.set_line(3, false);
  EXPECT_FALSE(rig.board.requesting());
}

}  // namespace
