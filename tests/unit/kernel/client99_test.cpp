// Version 0.99 of the client library: start-up, lookups, memory, strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/mcb.h"
#include "kernel/qorvzn99.h"
#include "tests/unit/kernel/kernel_machine.h"

namespace kernel_test {
namespace {

using namespace qorvzn99;
namespace dos = dosrt::dos;

class Client99 : public KernelMachine {};

TEST_F(Client99, LookupIsRefusedUntilInitFindsTheKernel) {
  install_recording_kernel();
  kernel_state = 8;
  EXPECT_EQ(kernel_find_driver("ANY"), -1);
  EXPECT_EQ(kernel_state, 0);
  // A detection alone does not open the guard; kernel_init does.
  EXPECT_EQ(kernel_detect(), 0);
  EXPECT_EQ(kernel_find_driver("ANY"), -1);
  EXPECT_EQ(calls(), 0);
  ASSERT_EQ(kernel_init(dosrt::base::kNullPtr), 0);
  EXPECT_EQ(kernel_missing, 0);
  set_answer_ax(3);
  EXPECT_EQ(kernel_find_driver("ANY"), 3);
  EXPECT_EQ(calls(), 1);
  EXPECT_EQ(last_call().ah(), 0x05);
  EXPECT_EQ(guest_bytes({last_call().bx, last_call().es}, 16), std::string("ANY            \0", 16));
  EXPECT_EQ(kernel_state, 8);
}

TEST_F(Client99, DetectionComparesTheSignatureExactly) {
  struct Case { const char* signature; int result; int16_t state; };
  const Case cases[] = {
      {"QORkernel", 0, 8}, {"QORKernel", -1, 0}, {"qORkernel", -1, 0}, {"QORkernaL", -1, 0}, {"XQORkerne", -1, 0},
  };
  for (const Case& c : cases) {
    install_recording_kernel(c.signature);
    EXPECT_EQ(kernel_init(dosrt::base::kNullPtr), c.result) << c.signature;
    EXPECT_EQ(kernel_missing, c.result) << c.signature;
    EXPECT_EQ(kernel_state, c.state) << c.signature;
  }
}

TEST_F(Client99, InitRecordsTheWorkBlockAndFreesTheTrackSlots) {
  for (TrackSlot& t : kernel_tracks) t = {0, 0x1111, 0x2222, {0, 0x3333}};
  EXPECT_EQ(kernel_init({0, 0x4444}), -1);  // no kernel in a fresh machine
  EXPECT_EQ(kernel_work_block, (dosrt::base::FarPtr{0, 0x4444}));
  for (const TrackSlot& t : kernel_tracks) {
    EXPECT_EQ(t.state, -1);
    EXPECT_TRUE(t.block.is_null());
    EXPECT_EQ(t.word1, 0x1111);
    EXPECT_EQ(t.word2, 0x2222);
  }
}

TEST_F(Client99, OpenTakesAWorkBlockOrGivesUpBeforeDetecting) {
  install_kernel();
  ASSERT_EQ(kernel_open(), 0);
  EXPECT_EQ(dosrt::machine::Mcb{uint16_t(kernel_work_block.seg - 1)}.size(), 65500 / 16 + 1);

  kernel_reset();
  uint16_t hog = 0, largest = 0;
  dos::allocate(0xFFFF, &hog, &largest);
  ASSERT_EQ(dos::allocate(uint16_t(largest - 100), &hog, &largest), dos::kOk);
  EXPECT_EQ(kernel_open(), -1);
  EXPECT_EQ(kernel_missing, -1);
  EXPECT_EQ(kernel_state, 1);
}

TEST_F(Client99, RegisterReturnsTheSlotOrMinusOneWhenFull) {
  install_kernel();
  for (int slot = 0; slot < 16; ++slot) EXPECT_EQ(register_module({std::string("D").append(std::to_string(slot))}), slot);
  EXPECT_EQ(register_module({"FULL"}), -1);
}

TEST_F(Client99, KeptBlockOutlivesTheProgram) {
  FarPtr kept = kernel_alloc_block(1000);
  FarPtr dropped = kernel_alloc_block(1000);
  kernel_keep_block(kept);
  EXPECT_EQ(dosrt::machine::Mcb{uint16_t(kept.seg - 1)}.owner(), kept.seg);
  dos::end_process(psp_);
  psp_ = 0;
  EXPECT_EQ(dosrt::machine::Mcb{uint16_t(kept.seg - 1)}.owner(), kept.seg);
  dosrt::machine::Mcb gone{0};
  EXPECT_TRUE(!dosrt::machine::find_block(dropped.seg, &gone) || gone.is_free());
}

TEST_F(Client99, AllocatorCountsParagraphsOfThirtyTwoBitSizes) {
  struct Case { uint32_t size; uint16_t paragraphs; };
  const Case cases[] = {{100, 7}, {16, 2}, {15, 1}, {65500, 4094}, {0x100000, 1} /* 65537 cut to 16 bits */};
  for (const Case& c : cases) {
    dos::set_strategy(dos::kBestFit);
    FarPtr block = kernel_alloc_block(c.size);
    ASSERT_FALSE(block.is_null()) << c.size;
    dosrt::machine::Mcb mcb{uint16_t(block.seg - 1)};
    EXPECT_EQ(mcb.size(), c.paragraphs) << c.size;
    EXPECT_EQ(uint32_t(block.seg) + c.paragraphs, dosrt::machine::memory_top_seg()) << "last fit, " << c.size;
    EXPECT_EQ(dos::get_strategy(), dos::kFirstFit);
    EXPECT_EQ(kernel_free_block(block), 0);
  }
  dos::set_strategy(dos::kBestFit);
  EXPECT_TRUE(kernel_alloc_block(0xFFF00).is_null());  // 65521 paragraphs: more than the machine has
  EXPECT_EQ(dos::get_strategy(), dos::kFirstFit);
  EXPECT_EQ(kernel_free_block({0, 0x0001}), -1);
}

TEST_F(Client99, PadNameTable) {
  struct Case { std::string name; std::string padded; };
  const Case cases[] = {
      {"ABC", std::string("ABC            \0", 16)},
      {"", std::string("               \0", 16)},
      {"FIFTEEN_CHARS_X", std::string("FIFTEEN_CHARS_X\0", 16)},
      {"SIXTEEN_CHARS_XY", "SIXTEEN_CHARS_XY"},
  };
  for (const Case& c : cases) {
    char area[256];
    std::memset(area, 0x7F, sizeof area);
    kernel_pad_name(area, c.name.c_str());
    EXPECT_EQ(std::string(area, 16), c.padded) << c.name;
  }
}

TEST_F(Client99, PadNameNeverLeavesItsArea) {
  char area[300];
  std::memset(area, 0x7F, sizeof area);
  std::string long_name(400, 'N');
  kernel_pad_name(area, long_name.c_str());
  EXPECT_EQ(std::string(area, 255), std::string(255, 'N'));
  EXPECT_EQ(area[256], 0x7F);
}

TEST_F(Client99, CopyStringKeepsTheFirst255Characters) {
  std::string text(300, 'x');
  text[254] = 'y';
  FarPtr p = kernel_copy_string(text.c_str());
  ASSERT_FALSE(p.is_null());
  std::string copied = dosrt::base::memory().read_string(p);
  EXPECT_EQ(copied.size(), 255u);
  EXPECT_EQ(copied.back(), 'y');
  EXPECT_EQ(kernel_copy_string("short"), p);
  EXPECT_EQ(dosrt::base::memory().read_string(p), "short");
  EXPECT_TRUE(kernel_copy_string(nullptr).is_null());
}

}  // namespace
}  // namespace kernel_test
