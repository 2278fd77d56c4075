// The stand-in kernel's services, called through interrupt 50h as clients do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosrt/machine/image.h"
#include "dosrt/machine/interrupts.h"
#include "dosrt/standin/kernel_block.h"
#include "dosrt/standin/resident.h"
#include "kernel/kernel_call.h"
#include "kernel/library_area.h"
#include "kernel/qorvzn.h"
#include "tests/unit/kernel/kernel_machine.h"

namespace kernel_test {
namespace {

namespace k = dosrt::standin;
using dosrt::base::Regs;

class StandIn : public KernelMachine {
 protected:
  void SetUp() override {
    KernelMachine::SetUp();
    kernel_ = install_kernel();
  }
  Regs call(uint8_t service, Regs r = {}) {
    qorvzn::call_kernel(service, r);
    return r;
  }
  // Service 04h, 05h or 07h with the padded form of id.
  Regs call_with_name(uint8_t service, const std::string& id) {
    Regs r;
    dosrt::base::FarPtr name = qorvzn::padded_name_in_area(id.c_str());
    r.es = name.seg;
    r.bx = name.off;
    return call(service, r);
  }
  uint16_t kernel_ = 0;
};

TEST_F(StandIn, EntryCarriesTheSignatureBehindAJumpAndOwnsItsBlock) {
  dosrt::base::FarPtr entry = dosrt::machine::get_vector(0x50);
  EXPECT_EQ(entry, (dosrt::base::FarPtr{0, kernel_}));
  EXPECT_EQ(guest_bytes({2, kernel_}, 9), "QORkernel");
  EXPECT_EQ(dosrt::base::memory().read16(uint16_t(kernel_ - 1), 1), kernel_);
  EXPECT_EQ(k::resident_kernel_segment(), kernel_);
}

TEST_F(StandIn, RegistersIntoTheFirstFreeSlotUntilTheTableIsFull) {
  for (int slot = 0; slot < 16; ++slot) {
    uint16_t seg = 0;
    EXPECT_EQ(register_module({std::string("DRV").append(std::to_string(slot))}, &seg), slot);
    EXPECT_EQ(dosrt::base::memory().read16(kernel_, k::slot_at(slot)), seg);
  }
  uint16_t extra = place_module({"EXTRA"});
  Regs r;
  r.es = extra;
  EXPECT_EQ(call(0x00, r).ax, 0xFFFF);
  EXPECT_EQ(call_with_name(0x05, "EXTRA").ax, 0xFFFF);
}

TEST_F(StandIn, SlotQueryPointsAtTheIdFieldOfTheModule) {
  uint16_t seg = 0;
  register_module({"FIRST"}, &seg);
  struct Case {
    uint8_t slot;
    uint16_t ax;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{15, 1}, Case{16, 1}, Case{0xFF, 1}}) {
    Regs r;
    r.set_al(c.slot);
    r = call(0x03, r);
    EXPECT_EQ(r.ax, c.ax) << int(c.slot);
    if (c.ax == 0) {
      EXPECT_EQ(r.es, seg);
      EXPECT_EQ(r.bx, 0x0106);
    }
  }
}

TEST_F(StandIn, LookupComparesPaddedNamesOfSixteenBytes) {
  register_module({"ABC"});               // slot 0
  register_module({"FIFTEEN_CHARS_X"});   // slot 1
  register_module({"SIXTEEN_CHARS_XY"});  // slot 2, ID field without NUL
  register_module({"ABC"});               // slot 3, a second driver of the same name
  struct Case {
    const char* id;
    uint16_t ax;
  };
  const Case cases[] = {
      {"ABC", 0},
      {"ABC ", 0},  // trailing blanks are padding either way
      {"abc", 0xFFFF},
      {"AB", 0xFFFF},
      {"ABCD", 0xFFFF},
      {"", 0xFFFF},
      {"FIFTEEN_CHARS_X", 1},
      {"SIXTEEN_CHARS_XY", 2},
      {"SIXTEEN_CHARS_XYZ", 2},  // the kernel reads 16 bytes only
      {"SIXTEEN_CHARS_X", 0xFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(call_with_name(0x05, c.id).ax, c.ax) << c.id;
}

TEST_F(StandIn, NameQueriesAnswerFromTheFirstDriverOfThatName) {
  register_module({"SOUND", 0x0000, 1, 5, 6});
  register_module({"TIMER", 0x1000, 12, 0, 0});
  register_module({"SOUND", 0x2000, 9, 9, 9});
  struct Case {
    const char* id;
    uint16_t ax4;
    uint16_t cx4;
    uint16_t ax7;
  };
  const Case cases[] = {
      {"SOUND", 0x0600, 0x0105, 0x0000},
      {"TIMER", 0x0000, 0x0C00, 0x1000},
      {"NONE", 0xFFFF, 0x0000, 0xFFFF},
  };
  for (const Case& c : cases) {
    Regs r4 = call_with_name(0x04, c.id);
    EXPECT_EQ(r4.ax, c.ax4) << c.id;
    EXPECT_EQ(r4.cx, c.cx4) << c.id;
    Regs r7 = call_with_name(0x07, c.id);
    EXPECT_EQ(r7.ax, c.ax7) << c.id;
  }
  EXPECT_EQ(call_with_name(0x07, "NONE").cx, 0);
}

TEST_F(StandIn, MusicTableIsKeptUntilCleared) {
  dosrt::base::FarPtr table{0x200, qorvzn::library_area()};
  dosrt::base::memory().fill(table, 0, 131);
  dosrt::base::memory().write_far(table.seg, uint16_t(table.off + 3), {0, 0x1234});
  dosrt::base::memory().write_far(table.seg, uint16_t(table.off + 3 + 4 * 31), {0x10, 0});
  Regs r;
  r.es = table.seg;
  r.bx = table.off;
  EXPECT_EQ(call(0x10, r).ax, 2);
  EXPECT_EQ(dosrt::base::memory().read_far(kernel_, k::kMusicTable), table);
  call(0x11);
  EXPECT_TRUE(dosrt::base::memory().read_far(kernel_, k::kMusicTable).is_null());
}

TEST_F(StandIn, OtherServicesAreRecorded) {
  Regs r6;
  r6.bx = 0x1234;
  EXPECT_EQ(call(0x06, r6).ax, 0);
  call(0x12);
  call(0x13);
  call(0x13);
  Regs r14;
  r14.bx = 0xBEEF;
  call(0x14, r14);
  Regs r20;
  r20.es = 0x4321;
  r20.bx = 0x0010;
  r20.cx = 0x0703;
  r20.set_al(0x55);
  call(0x20, r20);
  const dosrt::base::Memory& m = dosrt::base::memory();
  EXPECT_EQ(m.read16(kernel_, k::kCalls12), 1);
  EXPECT_EQ(m.read16(kernel_, k::kCalls13), 2);
  EXPECT_EQ(m.read16(kernel_, k::kValue14), 0xBEEF);
  EXPECT_EQ(m.read_far(kernel_, k::kDataBlock), (dosrt::base::FarPtr{0x0010, 0x4321}));
  EXPECT_EQ(m.read8(kernel_, k::kDataDriver), 0x03);
  EXPECT_EQ(m.read8(kernel_, k::kDataCh), 0x07);
  EXPECT_EQ(m.read8(kernel_, k::kDataAl), 0x55);
}

// The whole state sits in guest memory: a copy of the memory alone, as a
// persisted image holds it, still has the drivers.
TEST_F(StandIn, StateTravelsWithTheMemory) {
  register_module({"KEPT", 0x1000, 2, 3, 4});
  std::vector<uint8_t> saved(dosrt::base::memory().raw(), dosrt::base::memory().raw() + dosrt::base::kMemorySize);
  dosrt::machine::boot_machine();
  EXPECT_EQ(k::resident_kernel_segment(), 0);
  std::copy(saved.begin(), saved.end(), dosrt::base::memory().raw());
  EXPECT_EQ(k::resident_kernel_segment(), kernel_);
  EXPECT_EQ(call_with_name(0x05, "KEPT").ax, 0);
  EXPECT_EQ(call_with_name(0x07, "KEPT").ax, 0x1000);
}

}  // namespace
}  // namespace kernel_test
