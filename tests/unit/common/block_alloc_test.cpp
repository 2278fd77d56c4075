// DOS memory blocks through the real memory control chain of a booted machine.
#include <gtest/gtest.h>

#include <vector>

#include "common/block_alloc.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/mcb.h"

namespace {

namespace dos = dosrt::dos;

// The chain as (segment, owner, size) triples, to see whether DOS was asked.
std::vector<uint32_t> chain_snapshot() {
  std::vector<uint32_t> out;
  dosrt::machine::walk_chain([&](dosrt::machine::Mcb m) {
    out.insert(out.end(), {m.seg, m.owner(), m.size()});
    return true;
  });
  return out;
}

class BlockAlloc : public ::testing::Test {
 protected:
  void SetUp() override {
    dosrt::machine::boot_machine();
    psp_ = dos::create_process("BLOCKS", {"C:\\BLOCKS.EXE"}, {});
    ASSERT_NE(psp_, 0);
  }
  uint16_t psp_ = 0;
};

TEST_F(BlockAlloc, ParagraphCountsAskedOfDos) {
  struct Case { uint16_t size; uint16_t paragraphs; };
  const Case cases[] = {{1, 1}, {15, 1}, {16, 2}, {17, 2}, {100, 7}, {65519, 4095}};
  for (const Case& c : cases) {
    dosrt::base::FarPtr block = block_alloc(c.size);
    ASSERT_FALSE(block.is_null()) << c.size;
    EXPECT_EQ(block.off, 0);
    dosrt::machine::Mcb mcb{uint16_t(block.seg - 1)};
    EXPECT_EQ(mcb.size(), c.paragraphs) << c.size;
    EXPECT_EQ(mcb.owner(), psp_);
    // Last fit: the block ends at the top of memory.
    EXPECT_EQ(uint32_t(block.seg) + c.paragraphs, dosrt::machine::memory_top_seg()) << c.size;
    EXPECT_EQ(block_free(block), 0);
  }
}

TEST_F(BlockAlloc, RefusedSizesDoNotAskDos) {
  for (uint16_t size : {uint16_t(0), uint16_t(65520), uint16_t(65535)}) {
    std::vector<uint32_t> before = chain_snapshot();
    dos::set_strategy(dos::kBestFit);
    EXPECT_TRUE(block_alloc(size).is_null()) << size;
    EXPECT_EQ(chain_snapshot(), before) << size;
    EXPECT_EQ(dos::get_strategy(), dos::kFirstFit) << size;
  }
}

TEST_F(BlockAlloc, StrategyIsFirstFitAfterEveryCall) {
  // Successful, then failed for want of memory.
  dos::set_strategy(dos::kBestFit);
  dosrt::base::FarPtr block = block_alloc(32);
  EXPECT_FALSE(block.is_null());
  EXPECT_EQ(dos::get_strategy(), dos::kFirstFit);

  uint16_t seg = 0, largest = 0;
  dos::allocate(0xFFFF, &seg, &largest);
  ASSERT_EQ(dos::allocate(largest, &seg, &largest), dos::kOk);
  dos::set_strategy(dos::kLastFit);
  std::vector<uint32_t> before = chain_snapshot();
  EXPECT_TRUE(block_alloc(64).is_null());
  EXPECT_EQ(chain_snapshot(), before);
  EXPECT_EQ(dos::get_strategy(), dos::kFirstFit);
}

TEST_F(BlockAlloc, DefaultAllocatorKeepsTheStrategyInForce) {
  dos::set_strategy(dos::kBestFit);
  dosrt::base::FarPtr block = block_alloc_default(16);
  ASSERT_FALSE(block.is_null());
  EXPECT_EQ(dosrt::machine::Mcb{uint16_t(block.seg - 1)}.size(), 2);
  EXPECT_EQ(dos::get_strategy(), dos::kBestFit);

  // First fit takes the lowest free block, below the top of memory.
  dos::set_strategy(dos::kFirstFit);
  dosrt::base::FarPtr low = block_alloc_default(16);
  ASSERT_FALSE(low.is_null());
  EXPECT_LT(uint32_t(low.seg) + 2, dosrt::machine::memory_top_seg());
  EXPECT_TRUE(block_alloc_default(0).is_null());
  EXPECT_TRUE(block_alloc_default(65520).is_null());
}

TEST_F(BlockAlloc, FreeGivesTheBlockBackAndRefusesWhatIsNoBlock) {
  dosrt::base::FarPtr block = block_alloc(1000);
  ASSERT_FALSE(block.is_null());
  dosrt::machine::Mcb mcb{uint16_t(block.seg - 1)};
  // Only the segment counts.
  EXPECT_EQ(block_free(dosrt::base::FarPtr{0x10, block.seg}), 0);
  EXPECT_TRUE(mcb.is_free());
  EXPECT_EQ(block_free(dosrt::base::FarPtr{0, uint16_t(block.seg + 3)}), -1);
}

}  // namespace
