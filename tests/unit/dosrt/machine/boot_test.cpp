// A freshly booted machine: vectors, the runtime's variables, one free block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "dosrt/base/memory.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/bios_rom.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/interrupts.h"
#include "dosrt/machine/layout.h"
#include "dosrt/machine/mcb.h"
#include "tests/unit/dosrt/chain_fixture.h"

namespace {

using namespace dosrt;

// Every vector points at a handler that answers: the DOS's and the BIOS's
// services, the timer's line at the BIOS's tick, the interrupt controllers'
// other lines at the BIOS's handlers for an unexpected interrupt, the hooks nobody serves at an IRET; 1Dh and 1Eh at
// the BIOS's tables and 1Fh at nothing, as a BIOS leaves them.
TEST(Boot, EveryVectorPointsAtAHandlerThatAnswers) {
  machine_test::boot(640);
  const auto served = [](int n) {
    for (uint8_t v : machine::bios_rom::kServedVectors)
      if (v == n) return true;
    return false;
  };
  const base::FarPtr rom_iret{machine::bios_rom::kDummyIret, machine::bios_rom::kSeg};
  for (int n = 0; n < 256; ++n) {
    const base::FarPtr v = machine::get_vector(uint8_t(n));
    uint16_t number = 0xFFFF;
    if (n == 0x1D)
      EXPECT_EQ(v, (base::FarPtr{machine::bios_rom::kVideoTable, machine::bios_rom::kSeg}));
    else if (n == 0x1E)
      EXPECT_EQ(v, (base::FarPtr{machine::bios_rom::kDisketteTable, machine::bios_rom::kSeg}));
    else if (n == 0x1F) EXPECT_TRUE(v.is_null());
    else if (n == 0x08)
      EXPECT_EQ(v, (base::FarPtr{machine::bios_rom::kTimerTick, machine::bios_rom::kSeg}));
    else if ((n >= 0x09 && n <= 0x0F))
      EXPECT_EQ(v, (base::FarPtr{machine::bios_rom::kUnexpectedIrq, machine::bios_rom::kSeg})) << n;
    else if ((n >= 0x70 && n <= 0x77))
      EXPECT_EQ(v, (base::FarPtr{machine::bios_rom::kUnexpectedIrqSlave, machine::bios_rom::kSeg})) << n;
    else if (served(n)) {
      ASSERT_TRUE(machine::is_host_stub(v, &number)) << n;
      EXPECT_EQ(number, machine::kTrapBios + n) << n;
      EXPECT_EQ(v.seg, machine::bios_rom::kSeg);
    } else if (n <= 0x07 || n == 0x1B || n == 0x1C || n == 0x28 || n == 0x2A) {
      EXPECT_EQ(v, rom_iret) << n;
      EXPECT_EQ(base::memory().read8(v.seg, v.off), machine::kIretOpcode);
    } else {
      ASSERT_TRUE(machine::is_host_stub(v, &number)) << n;
      EXPECT_EQ(number, n == 0x20 ? machine::kTrapInt20 : n == 0x21 ? machine::kTrapInt21 : machine::kTrapIret) << n;
    }
  }
  EXPECT_TRUE(machine::is_host_stub(machine::runtime_stub(machine::kTrapReturn), nullptr));
}

// What programs read of the ROM: the model byte and the date, the restart
// address jumping to a stop, the configuration table.
TEST(Boot, TheRomHoldsTheModelDateAndTables) {
  machine_test::boot(640);
  const base::Memory& m = base::memory();
  EXPECT_EQ(m.read8(0xF000, 0xFFFE), 0xFC);
  EXPECT_EQ(m.read_string(base::FarPtr{0xFFF5, 0xF000}, 8), "01/01/90");
  EXPECT_EQ(m.read8(0xFFFF, 0x0000), 0xEA) << "jmp far";
  uint16_t number = 0;
  EXPECT_TRUE(machine::is_host_stub(m.read_far(0xFFFF, 0x0001), &number));
  EXPECT_EQ(number, machine::kTrapBiosRestart);
  const uint8_t table[] = {0x08, 0x00, 0xFC, 0x01, 0x00, 0x60, 0, 0, 0, 0};
  for (size_t i = 0; i < sizeof table; ++i)
    EXPECT_EQ(m.read8(0xF000, uint16_t(machine::bios_rom::kConfigTable + i)), table[i]) << i;
  EXPECT_NE(m.read_string(base::FarPtr{0x000A, machine::get_vector(0x67).seg}, 8), "EMMXXXX0") << "no expanded memory";
}

TEST(Boot, OneFreeBlockFromTheFirstControlBlockToTheTop) {
  struct Row { const char* memory; uint16_t top; const char* chain; };
  for (Row r : {Row{nullptr, 0xA000, "0081:9F7F:free"}, Row{"", 0xA000, "0081:9F7F:free"},
                Row{"128", 0x2000, "0081:1F7F:free"}, Row{"16", 0x0400, "0081:37F:free"}}) {
    if (r.memory) setenv("DOSRT_MEMORY", r.memory, 1); else unsetenv("DOSRT_MEMORY");
    machine::boot_machine();
    unsetenv("DOSRT_MEMORY");
    EXPECT_EQ(machine::memory_top_seg(), r.top);
    EXPECT_EQ(machine::first_mcb_seg(), machine::layout::kFirstMcbSeg);
    EXPECT_EQ(machine_test::chain(), r.chain);
    EXPECT_TRUE(machine::Mcb{machine::layout::kFirstMcbSeg}.is_last());
    EXPECT_EQ(base::memory().read16(machine::layout::kVarsSeg, machine::layout::kVarCurrentPsp), 0);
  }
}

// The data area as programs read it directly, and the memory size following
// DOSRT_MEMORY.
TEST(Boot, FillsTheBiosDataArea) {
  struct Row { const char* memory; uint16_t kib; };
  for (Row r : {Row{nullptr, 640}, Row{"128", 128}, Row{"16", 16}}) {
    if (r.memory) setenv("DOSRT_MEMORY", r.memory, 1); else unsetenv("DOSRT_MEMORY");
    base::memory().fill(base::FarPtr{0, machine::bda::kSeg}, 0xAA, machine::bda::kSize);
    machine::boot_machine();
    unsetenv("DOSRT_MEMORY");
    const base::Memory& m = base::memory();
    EXPECT_EQ(m.read16(0x40, 0x13), r.kib);
    EXPECT_EQ(m.read16(0x40, 0x10), 0x0020) << "80 x 25 colour, nothing else";
    EXPECT_EQ(m.read16(0x40, 0x1A), 0x001E);
    EXPECT_EQ(m.read16(0x40, 0x1C), 0x001E) << "no key waiting";
    EXPECT_EQ(m.read16(0x40, 0x80), 0x001E);
    EXPECT_EQ(m.read16(0x40, 0x82), 0x003E);
    EXPECT_EQ(m.read8(0x40, 0x49), 3);
    EXPECT_EQ(m.read16(0x40, 0x4A), 80);
    EXPECT_EQ(m.read16(0x40, 0x4C), 0x1000);
    EXPECT_EQ(m.read16(0x40, 0x50), 0) << "cursor at the top left";
    EXPECT_EQ(m.read16(0x40, 0x60), 0x0607);
    EXPECT_EQ(m.read8(0x40, 0x62), 0);
    EXPECT_EQ(m.read16(0x40, 0x63), 0x3D4);
    EXPECT_EQ(m.read32(0x40, 0x6C), 0u);
    EXPECT_EQ(m.read8(0x40, 0x70), 0);
    EXPECT_EQ(m.read8(0x40, 0x84), 24);
    EXPECT_EQ(m.read8(0x40, 0x17), 0) << "no shift key held";
  }
}

// Nothing clears memory by hand: a new machine's memory and a cleared one
// must read as zero everywhere all the same.
TEST(Boot, MemoryStartsAndIsClearedToZero) {
  auto all_zero = [](const base::Memory& m) {
    for (uint32_t a = 0; a < base::kMemorySize; ++a)
      if (m.read8(a) != 0) return false;
    return true;
  };
  auto fresh = std::make_unique<base::Memory>();
  EXPECT_TRUE(all_zero(*fresh));
  fresh->fill(base::FarPtr{0, 0}, 0xAA, 0xFFFF);
  fresh->write8(base::kMemorySize - 1, 0x55);
  fresh->clear();
  EXPECT_TRUE(all_zero(*fresh));
  base::memory().fill(base::FarPtr{0, 0x9000}, 0xAA, 0x100);
  machine_test::boot(640);
  EXPECT_EQ(base::memory().read8(0x9000, 0), 0) << "a boot starts from zero";
}

TEST(BootDeathTest, RefusesAMemorySizeOutOfRange) {
  for (const char* bad : {"15", "641", "128k", "-64", " 64", "abc", "99999999999999999999"}) {
    setenv("DOSRT_MEMORY", bad, 1);
    EXPECT_EXIT(machine::boot_machine(), ::testing::ExitedWithCode(255),
                "DOSRT_MEMORY must be a size in KiB from 16 to 640")
        << bad;
  }
  unsetenv("DOSRT_MEMORY");
}

}  // namespace
