// The BIOS's services as host code reaches them: every vector of the ROM has
// its service, the teletype's cursor at the screen's edges, the keyboard
// buffer when it wraps and when it is full.
#include <gtest/gtest.h>

#include "dosrt/bios/bios.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/bios_rom.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/interrupts.h"
#include "tests/unit/dosrt/chain_fixture.h"

namespace {

using namespace dosrt;

class Bios : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_test::boot(640);
    bios::register_bios_services();
  }
  static base::Regs call(uint8_t vector, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    base::Regs r;
    r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx;
    machine::interrupt(vector, r);
    return r;
  }
};

TEST_F(Bios, EveryServedVectorHasItsService) {
  for (uint8_t n : machine::bios_rom::kServedVectors)
    EXPECT_NE(machine::host_service(machine::bios_rom::trap(n)), nullptr) << int(n);
  EXPECT_NE(machine::host_service(machine::kTrapBiosRestart), nullptr);
}

// Row and column before, the character, row and column after.
TEST_F(Bios, TheTeletypeWrapsAtTheLastColumnAndScrollsOnTheLastRow) {
  struct Row { uint16_t before; uint8_t c; uint16_t after; };
  for (Row r : {Row{0x0000, 'x', 0x0001}, Row{0x004F, 'x', 0x0100}, Row{0x184F, 'x', 0x1800},
                Row{0x1805, '\n', 0x1805}, Row{0x0A05, '\n', 0x0B05}, Row{0x0A05, '\r', 0x0A00},
                Row{0x0A00, '\b', 0x0A00}, Row{0x0A05, '\b', 0x0A04}, Row{0x0A05, '\a', 0x0A05}}) {
    call(0x10, 0x0200, 0, 0, r.before);
    call(0x10, uint16_t(0x0E00 | r.c));
    EXPECT_EQ(call(0x10, 0x0300).dx, r.after) << std::hex << r.before << " " << int(r.c);
  }
  call(0x10, 0x0001);  // 40 columns
  call(0x10, 0x0200, 0, 0, 0x0027);
  call(0x10, 0x0E78);
  EXPECT_EQ(call(0x10, 0x0300).dx, 0x0100);
}

// The buffer holds 15 keys; stored keys come back in order across its end.
TEST_F(Bios, TheKeyBufferWrapsAndRefusesAKeyWhenFull) {
  const machine::BiosDataArea bda;
  for (uint16_t k = 0; k < 10; ++k) ASSERT_EQ(call(0x16, 0x0500, 0, uint16_t(0x1000 + k)).al(), 0);
  for (uint16_t k = 0; k < 10; ++k) ASSERT_EQ(call(0x16, 0x0000).ax, 0x1000 + k);
  for (uint16_t k = 0; k < 15; ++k) ASSERT_EQ(call(0x16, 0x0500, 0, uint16_t(0x2000 + k)).al(), 0) << k;
  EXPECT_EQ(call(0x16, 0x0500, 0, 0x3000).al(), 1) << "full";
  EXPECT_LT(bda.kbd_tail(), bda.kbd_head()) << "the tail went round the end";
  for (uint16_t k = 0; k < 15; ++k) {
    const base::Regs status = call(0x16, 0x0100);
    ASSERT_FALSE(status.flags & base::kZero);
    ASSERT_EQ(status.ax, 0x2000 + k);
    ASSERT_EQ(call(0x16, 0x0000).ax, 0x2000 + k);
  }
  EXPECT_EQ(bda.kbd_head(), bda.kbd_tail());
}

}  // namespace
