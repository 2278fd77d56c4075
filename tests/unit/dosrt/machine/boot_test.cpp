// A freshly booted machine: vectors, the runtime's variables, one free block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "dosrt/base/memory.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/interrupts.h"
#include "dosrt/machine/layout.h"
#include "dosrt/machine/mcb.h"
#include "tests/unit/dosrt/chain_fixture.h"

namespace {

using namespace dosrt;

TEST(Boot, VectorsPointAtTheRuntimeStubsOrAPlainIret) {
  machine_test::boot(640);
  for (int n = 0; n < 256; ++n) {
    uint16_t number = 0xFFFF;
    ASSERT_TRUE(is_host_stub(get_vector(uint8_t(n)), &number)) << n;
    uint16_t expected = n == 0x20 ? kTrapInt20 : n == 0x21 ? kTrapInt21 : kTrapIret;
    EXPECT_EQ(number, expected) << n;
  }
  EXPECT_TRUE(is_host_stub(runtime_stub(kTrapReturn), nullptr));
}

TEST(Boot, OneFreeBlockFromTheFirstControlBlockToTheTop) {
  struct Row { const char* memory; uint16_t top; const char* chain; };
  for (Row r : {Row{nullptr, 0xA000, "0081:9F7F:free"}, Row{"", 0xA000, "0081:9F7F:free"},
                Row{"128", 0x2000, "0081:1F7F:free"}, Row{"16", 0x0400, "0081:37F:free"}}) {
    if (r.memory) setenv("DOSRT_MEMORY", r.memory, 1); else unsetenv("DOSRT_MEMORY");
    boot_machine();
    unsetenv("DOSRT_MEMORY");
    EXPECT_EQ(memory_top_seg(), r.top);
    EXPECT_EQ(first_mcb_seg(), layout::kFirstMcbSeg);
    EXPECT_EQ(machine_test::chain(), r.chain);
    EXPECT_TRUE(Mcb{layout::kFirstMcbSeg}.is_last());
    EXPECT_EQ(memory().read16(layout::kVarsSeg, layout::kVarCurrentPsp), 0);
  }
}

// The data area as programs read it directly, and the memory size following
// DOSRT_MEMORY.
TEST(Boot, FillsTheBiosDataArea) {
  struct Row { const char* memory; uint16_t kib; };
  for (Row r : {Row{nullptr, 640}, Row{"128", 128}, Row{"16", 16}}) {
    if (r.memory) setenv("DOSRT_MEMORY", r.memory, 1); else unsetenv("DOSRT_MEMORY");
    memory().fill(FarPtr{0, bda::kSeg}, 0xAA, bda::kSize);
    boot_machine();
    unsetenv("DOSRT_MEMORY");
    const Memory& m = memory();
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
  auto all_zero = [](const Memory& m) {
    for (uint32_t a = 0; a < kMemorySize; ++a)
      if (m.read8(a) != 0) return false;
    return true;
  };
  auto fresh = std::make_unique<Memory>();
  EXPECT_TRUE(all_zero(*fresh));
  fresh->fill(FarPtr{0, 0}, 0xAA, 0xFFFF);
  fresh->write8(kMemorySize - 1, 0x55);
  fresh->clear();
  EXPECT_TRUE(all_zero(*fresh));
  memory().fill(FarPtr{0, 0x9000}, 0xAA, 0x100);
  machine_test::boot(640);
  EXPECT_EQ(memory().read8(0x9000, 0), 0) << "a boot starts from zero";
}

TEST(BootDeathTest, RefusesAMemorySizeOutOfRange) {
  for (const char* bad : {"15", "641", "128k", "-64", " 64", "abc", "99999999999999999999"}) {
    setenv("DOSRT_MEMORY", bad, 1);
    EXPECT_EXIT(boot_machine(), ::testing::ExitedWithCode(255), "DOSRT_MEMORY must be a size in KiB from 16 to 640")
        << bad;
  }
  unsetenv("DOSRT_MEMORY");
}

}  // namespace
