// Version 0.10 of the client library: the guard, queries by slot and name,
// and the plain services.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kernel/qorvzn10.h"
#include "tests/unit/kernel/kernel_machine.h"

namespace kernel_test {
namespace {

using namespace qorvzn10;

class Client10 : public KernelMachine {};

TEST_F(Client10, EveryOperationIsRefusedBeforeDetection) {
  install_recording_kernel();
  std::string file = write_file("data.bin", "x");
  struct Case { const char* name; std::function<int()> op; int refused; };
  const Case cases[] = {
      {"find_driver", [] { return kernel_find_driver("A"); }, -1},
      {"get_slot", [] { return kernel_get_slot(0).is_null() ? 0 : 1; }, 0},
      {"driver_version", [] { return kernel_driver_version("A"); }, -1},
      {"driver_channels", [] { return kernel_driver_channels("A"); }, -1},
      {"driver_type", [] { return kernel_driver_type("A"); }, -1},
      {"set_music", [] { return kernel_set_music(kernel_music_table()); }, -1},
      {"clear_music", [] { kernel_clear_music(); return 0; }, 0},
      {"service_06", [] { return kernel_service_06(1, 2); }, -1},
      {"service_12", [] { kernel_service_12(); return 0; }, 0},
      {"service_13", [] { kernel_service_13(); return 0; }, 0},
      {"service_14", [] { kernel_service_14(7); return 0; }, 0},
      {"load_music", [&] { return kernel_load_music(file.c_str()); }, -1},
      {"load_data", [&] { return kernel_load_data(0, file.c_str(), "A", 0, 0); }, -1},
      {"send_data", [] { return kernel_send_data(0); }, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op(), c.refused) << c.name;
  EXPECT_EQ(calls(), 0);
  EXPECT_EQ(kernel_detect(), 0);
  EXPECT_EQ(kernel_missing, 0);
  EXPECT_EQ(kernel_find_driver("A"), 0);
  EXPECT_EQ(calls(), 1);
}

TEST_F(Client10, DetectionFreesTheTrackSlotsAndSetsTheGuard) {
  for (TrackSlot& t : kernel_tracks) t = {0, 0, {0, 0x2222}, 0};
  EXPECT_EQ(kernel_detect(), -1);
  EXPECT_EQ(kernel_missing, -1);
  for (const TrackSlot& t : kernel_tracks) {
    EXPECT_EQ(t.state, -1);
    EXPECT_EQ(t.block_flag, -1);
  }
  install_recording_kernel("QORkerneL");
  EXPECT_EQ(kernel_detect(), -1);
  install_recording_kernel();
  EXPECT_EQ(kernel_detect(), 0);
  install_recording_kernel("QORkerneL");
  EXPECT_EQ(kernel_detect(), -1);
  EXPECT_EQ(kernel_missing, -1);
}

TEST_F(Client10, QueriesReportWhatTheKernelHolds) {
  install_kernel();
  ASSERT_EQ(kernel_detect(), 0);
  uint16_t seg = 0;
  register_module({"WIDE", 0x3000, 1, 5, 200}, &seg);
  register_module({"BIG", 0x1000, 12, 0, 0});
  FarPtr p = kernel_get_slot(0);
  EXPECT_EQ(p, (FarPtr{0x0106, seg}));
  EXPECT_EQ(dosrt::base::memory().read_string(p), "WIDE");
  EXPECT_TRUE(kernel_get_slot(2).is_null());
  EXPECT_TRUE(kernel_get_slot(16).is_null());
  struct Case { const char* id; int version; int channels; int type; };
  const Case cases[] = {
      {"WIDE", 105, 200, 0x3000},
      {"BIG", 1200, 0, 0x1000},
      {"NONE", 0, 255, -1},  // the stand-in's answer for an unknown name: AX = 0FFFFh, CX = 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kernel_driver_version(c.id), c.version) << c.id;
    EXPECT_EQ(kernel_driver_channels(c.id), c.channels) << c.id;
    EXPECT_EQ(kernel_driver_type(c.id), c.type) << c.id;
    EXPECT_EQ(kernel_find_driver(c.id), c.type == -1 ? -1 : (c.type == 0x3000 ? 0 : 1)) << c.id;
  }
}

TEST_F(Client10, ServicesPassTheLowBytesOfTheirValues) {
  install_recording_kernel();
  ASSERT_EQ(kernel_detect(), 0);
  set_answer_ax(0xFFFE);
  EXPECT_EQ(kernel_service_06(0x1234, 0x56FF), -2);
  EXPECT_EQ(last_call().ah(), 0x06);
  EXPECT_EQ(last_call().bh(), 0x34);
  EXPECT_EQ(last_call().bl(), 0xFF);
  kernel_service_14(0xABCD);
  EXPECT_EQ(last_call().ah(), 0x14);
  EXPECT_EQ(last_call().bx, 0xABCD);
  kernel_service_12();
  EXPECT_EQ(last_call().ah(), 0x12);
  kernel_service_13();
  EXPECT_EQ(last_call().ah(), 0x13);
  kernel_clear_music();
  EXPECT_EQ(last_call().ah(), 0x11);
  set_answer_ax(5);
  EXPECT_EQ(kernel_set_music(kernel_music_table()), 5);
  EXPECT_EQ(last_call().ah(), 0x10);
  EXPECT_EQ((FarPtr{last_call().bx, last_call().es}), kernel_music_table());
}

}  // namespace
}  // namespace kernel_test
