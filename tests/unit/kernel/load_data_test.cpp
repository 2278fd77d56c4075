// Driver data slots: loading whole files and handing them to their driver.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "dosrt/host/faults.h"
#include "dosrt/machine/mcb.h"
#include "dosrt/standin/kernel_block.h"
#include "kernel/qorvzn10.h"
#include "tests/unit/kernel/kernel_machine.h"

namespace kernel_test {
namespace {

using namespace qorvzn10;
namespace k = dosrt::standin;

class LoadData : public KernelMachine {
 protected:
  void SetUp() override {
    KernelMachine::SetUp();
    kernel_ = install_kernel();
    ASSERT_EQ(kernel_detect(), 0);
    register_module({"OPN"});
    register_module({"PSG"});
  }
  uint16_t kernel_ = 0;
};

TEST_F(LoadData, LoadsAWholeFileAndSendsIt) {
  std::string bytes = "voice data \x01\x02\x03";
  std::string path = write_file("voice.dat", bytes);
  ASSERT_EQ(kernel_load_data(3, path.c_str(), "PSG", 0x1207, 0x3455), 0);
  const DataSlot& d = kernel_data[3];
  EXPECT_EQ(guest_bytes(d.block, bytes.size()), bytes);
  EXPECT_EQ(dosrt::machine::Mcb{uint16_t(d.block.seg - 1)}.size(), bytes.size() / 16 + 1);
  EXPECT_EQ(d.driver, 1);
  ASSERT_EQ(kernel_send_data(3), 0);
  const dosrt::base::Memory& m = dosrt::base::memory();
  EXPECT_EQ(m.read_far(kernel_, k::kDataBlock), d.block);
  EXPECT_EQ(m.read8(kernel_, k::kDataDriver), 1);
  EXPECT_EQ(m.read8(kernel_, k::kDataCh), 0x07);
  EXPECT_EQ(m.read8(kernel_, k::kDataAl), 0x55);
  EXPECT_EQ(kernel_send_data(3), 0) << "the slot keeps its block";
}

TEST_F(LoadData, RefusalsLeaveTheSlotAsItWas) {
  std::string ok = write_file("ok.dat", "ok");
  std::string empty = write_file("empty.dat", "");
  std::string largest = write_file("largest.dat", std::string(65519, 'L'));
  std::string too_big = write_file("big.dat", std::string(65520, 'B'));
  ASSERT_EQ(kernel_load_data(0, ok.c_str(), "OPN", 0, 0), 0);
  FarPtr held = kernel_data[0].block;
  struct Case { const char* name; int slot; std::string path; const char* id; int result; };
  const Case cases[] = {
      {"slot already holds a block", 0, too_big, "OPN", -1},
      {"slot below range", -1, ok, "OPN", -1},
      {"slot above range", 16, ok, "OPN", -1},
      {"unknown driver", 1, ok, "NONE", -1},
      {"missing file", 1, folder_ + "/missing.dat", "OPN", -1},
      {"empty file", 1, empty, "OPN", -1},
      {"65520 bytes", 1, too_big, "OPN", -1},
      {"65519 bytes", 2, largest, "OPN", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kernel_load_data(c.slot, c.path.c_str(), c.id, 0, 0), c.result) << c.name;
    if (c.result == -1 && c.slot == 1) {
      EXPECT_TRUE(kernel_data[1].block.is_null()) << c.name;
    }
  }
  EXPECT_EQ(kernel_data[0].block, held);
  EXPECT_EQ(guest_bytes(kernel_data[2].block, 65519), std::string(65519, 'L'));
}

// The first open is set to fail: a refused load that opened its file would
// use that failure up, and the next load would succeed.
TEST_F(LoadData, FullSlotFailsWithoutOpeningTheFile) {
  std::string path = write_file("voice.dat", "v");
  ASSERT_EQ(kernel_load_data(0, path.c_str(), "OPN", 0, 0), 0);
  setenv("DOSRT_FAULT", "open:1", 1);
  dosrt::host::load_faults();
  EXPECT_EQ(kernel_load_data(0, path.c_str(), "OPN", 0, 0), -1);
  EXPECT_EQ(kernel_load_data(1, path.c_str(), "OPN", 0, 0), -1) << "this open met the fault";
  EXPECT_EQ(kernel_load_data(1, path.c_str(), "OPN", 0, 0), 0);
  unsetenv("DOSRT_FAULT");
  dosrt::host::load_faults();
}

TEST_F(LoadData, SendingAFreeSlotDoesNotCallTheKernel) {
  install_recording_kernel();
  for (int slot : {0, 15, -1, 16}) EXPECT_EQ(kernel_send_data(slot), -1) << slot;
  EXPECT_EQ(calls(), 0);
}

}  // namespace
}  // namespace kernel_test
