// DOS memory functions 48h, 49h, 4Ah and 58h on the memory control chain.
#include <gtest/gtest.h>

#include "dosrt/base/memory.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/mcb.h"
#include "tests/unit/dosrt/chain_fixture.h"

namespace {

using namespace dosrt;
using namespace dosrt::dos;
using machine_test::chain;

// A 128 KiB machine running one process (environment at 0081, PSP at 0083)
// with holes: A (40h paragraphs, free), B (10h), C (20h, free), D (10h), and
// the free rest of memory from 0208.
class Holes : public machine_test::Machine {
 protected:
  void SetUp() override {
    Machine::SetUp();
    psp = create_process("TEST", {"C:\\TEST.EXE"}, {});
    ASSERT_EQ(psp, 0x0083);
    for (uint16_t* seg : {&a, &b, &c, &d}) ASSERT_EQ(allocate(seg == &a ? 0x40 : seg == &c ? 0x20 : 0x10, seg, nullptr), kOk);
    ASSERT_EQ(free_block(a), kOk);
    ASSERT_EQ(free_block(c), kOk);
    ASSERT_EQ(chain(), std::string(kProcess) + " 0184:40:free 01C5:10:0083 01D6:20:free 01F7:10:0083 0208:1DF8:free");
  }
  static constexpr const char* kProcess = "0081:1:0083 0083:100:0083";
  uint16_t psp = 0, a = 0, b = 0, c = 0, d = 0;
};

struct Placement {
  const char* name;
  uint16_t strategy;
  uint16_t paragraphs;
  uint16_t segment;
  const char* rest;  // the chain after the process's own blocks
};

const Placement kPlacements[] = {
    {"FirstFitTakesTheLowestHole", kFirstFit, 0x18, 0x0184,
     "0184:18:0083 019D:27:free 01C5:10:0083 01D6:20:free 01F7:10:0083 0208:1DF8:free"},
    {"BestFitTakesTheSmallestHole", kBestFit, 0x18, 0x01D6,
     "0184:40:free 01C5:10:0083 01D6:18:0083 01EF:7:free 01F7:10:0083 0208:1DF8:free"},
    {"BestFitSkipsHolesTooSmall", kBestFit, 0x30, 0x0184,
     "0184:30:0083 01B5:F:free 01C5:10:0083 01D6:20:free 01F7:10:0083 0208:1DF8:free"},
    {"ExactFitIsNotSplit", kBestFit, 0x20, 0x01D6,
     "0184:40:free 01C5:10:0083 01D6:20:0083 01F7:10:0083 0208:1DF8:free"},
    {"LastFitTakesTheTopOfMemory", kLastFit, 0x18, 0x1FE8,
     "0184:40:free 01C5:10:0083 01D6:20:free 01F7:10:0083 0208:1DDF:free 1FE8:18:0083"},
    {"LastFitExactTakesTheWholeBlock", kLastFit, 0x1DF8, 0x0208,
     "0184:40:free 01C5:10:0083 01D6:20:free 01F7:10:0083 0208:1DF8:0083"},
    {"OneParagraphLeftBecomesAnEmptyBlock", kFirstFit, 0x3F, 0x0184,
     "0184:3F:0083 01C4:0:free 01C5:10:0083 01D6:20:free 01F7:10:0083 0208:1DF8:free"},
};

class Strategies : public Holes, public ::testing::WithParamInterface<Placement> {};

TEST_P(Strategies, PlaceTheBlockAsDosDoes) {
  const Placement& p = GetParam();
  ASSERT_EQ(set_strategy(p.strategy), kOk);
  uint16_t seg = 0;
  ASSERT_EQ(allocate(p.paragraphs, &seg, nullptr), kOk);
  EXPECT_EQ(seg, p.segment);
  EXPECT_EQ(chain(), std::string(kProcess) + " " + p.rest);
  EXPECT_EQ(get_strategy(), p.strategy);
}

INSTANTIATE_TEST_SUITE_P(Allocate, Strategies, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Holes, LastFitTakesTheTopOfTheHighestBlockThatFits) {
  uint16_t rest = 0;
  ASSERT_EQ(allocate(0x1DF8 - 0x11, &rest, nullptr), kOk);  // leaves 10h free paragraphs at the top
  ASSERT_EQ(set_strategy(kLastFit), kOk);
  uint16_t seg = 0;
  ASSERT_EQ(allocate(0x18, &seg, nullptr), kOk);
  EXPECT_EQ(seg, 0x01DE);  // the top of hole C, below the 10h at the top that are too few
  EXPECT_EQ(chain(), std::string(kProcess) +
                         " 0184:40:free 01C5:10:0083 01D6:7:free 01DE:18:0083 01F7:10:0083 0208:1DE7:0083 1FF0:10:free");
}

TEST_F(Holes, FailureReportsTheLargestFreeBlockAfterJoiningNeighbours) {
  uint16_t rest = 0, seg = 0, largest = 0;
  ASSERT_EQ(allocate(0x1DF8, &rest, nullptr), kOk);
  ASSERT_EQ(free_block(b), kOk);  // A, B and C are now adjacent free blocks
  for (uint16_t strategy : {kFirstFit, kBestFit, kLastFit}) {
    ASSERT_EQ(set_strategy(strategy), kOk);
    EXPECT_EQ(allocate(0x73, &seg, &largest), kInsufficientMemory);
    EXPECT_EQ(largest, 0x40 + 1 + 0x10 + 1 + 0x20) << strategy;
  }
  EXPECT_EQ(chain(), std::string(kProcess) + " 0184:72:free 01F7:10:0083 0208:1DF8:0083");
  EXPECT_EQ(allocate(0x72, &seg, nullptr), kOk);
  EXPECT_EQ(seg, 0x0184);
}

TEST_F(Holes, AllocatedBlockBelongsToTheCurrentProcessWithNoName) {
  machine::Mcb m{uint16_t(b - 1)};
  EXPECT_EQ(m.owner(), psp);
  EXPECT_EQ(m.name(), "");
}

TEST_F(Holes, FreeRefusesWhatIsNotABlock) {
  for (uint16_t seg : {uint16_t(0), uint16_t(b - 1), uint16_t(b + 1), uint16_t(0x1000), kTop, uint16_t(0xFFFF)})
    EXPECT_EQ(free_block(seg), kInvalidBlock) << std::hex << seg;
  EXPECT_EQ(free_block(b), kOk);
  EXPECT_EQ(machine::Mcb{uint16_t(b - 1)}.owner(), 0);
}

TEST_F(Holes, BrokenChainFailsEveryFunctionAndIsNotWalkedPast) {
  base::memory().write8(uint16_t(c - 1), 0, 'X');
  uint16_t seg = 0, largest = 0;
  EXPECT_EQ(allocate(1, &seg, &largest), kMcbDestroyed);
  EXPECT_EQ(free_block(d), kMcbDestroyed);
  EXPECT_EQ(resize(b, 1, &largest), kMcbDestroyed);
  EXPECT_EQ(chain(), std::string(kProcess) + " 0184:40:free 01C5:10:0083 BROKEN");
  uint16_t where = 0;
  EXPECT_EQ(machine::check_chain(&where), machine::ChainFault::kBadMark);
  EXPECT_EQ(where, c - 1);
}

TEST_F(Holes, ChainReachingPastTheTopIsBroken) {
  machine::Mcb{uint16_t(d - 1)}.set_size(0x3000);
  uint16_t where = 0;
  EXPECT_EQ(machine::check_chain(&where), machine::ChainFault::kPastTop);
  EXPECT_EQ(where, d - 1);
  uint16_t seg = 0;
  EXPECT_EQ(allocate(1, &seg, nullptr), kMcbDestroyed);
}

TEST_F(Holes, ResizeGrowsIntoTheFreeFollower) {
  uint16_t largest = 0;
  ASSERT_EQ(resize(b, 0x18, &largest), kOk);
  EXPECT_EQ(chain(), std::string(kProcess) + " 0184:40:free 01C5:18:0083 01DE:18:free 01F7:10:0083 0208:1DF8:free");
}

TEST_F(Holes, ResizeShrinksAndJoinsTheRestWithTheFreeFollower) {
  uint16_t largest = 0;
  ASSERT_EQ(resize(b, 0x4, &largest), kOk);
  EXPECT_EQ(chain(), std::string(kProcess) + " 0184:40:free 01C5:4:0083 01CA:2C:free 01F7:10:0083 0208:1DF8:free");
}

TEST_F(Holes, ResizeFailureReportsTheLargestSizeAndGrowsTheBlockThatFar) {
  uint16_t largest = 0;
  EXPECT_EQ(resize(a + 1, 1, &largest), kInvalidBlock);
  EXPECT_EQ(resize(b, 0x32, &largest), kInsufficientMemory);
  EXPECT_EQ(largest, 0x10 + 1 + 0x20);
  EXPECT_EQ(chain(), std::string(kProcess) + " 0184:40:free 01C5:31:0083 01F7:10:0083 0208:1DF8:free");
  EXPECT_EQ(resize(d, 0xFFFF, &largest), kInsufficientMemory);
  EXPECT_EQ(largest, 0x10 + 1 + 0x1DF8);
  EXPECT_EQ(chain(), std::string(kProcess) + " 0184:40:free 01C5:31:0083 01F7:1E09:0083");
  // Asking for exactly that much then succeeds and changes nothing.
  ASSERT_EQ(resize(b, 0x31, &largest), kOk);
  EXPECT_EQ(chain(), std::string(kProcess) + " 0184:40:free 01C5:31:0083 01F7:1E09:0083");
}

TEST_F(Holes, ResizeOfABlockWithAnOwnedFollowerCanOnlyShrink) {
  uint16_t largest = 0;
  ASSERT_EQ(set_strategy(kBestFit), kOk);
  ASSERT_EQ(allocate(0x20, &c, nullptr), kOk);  // fills hole C again
  EXPECT_EQ(resize(b, 0x11, &largest), kInsufficientMemory);
  EXPECT_EQ(largest, 0x10);
}

TEST_F(Holes, StrategyKeepsWhatWasSetAndRefusesUnknownValues) {
  for (uint16_t bad : {3, 0x43, 0x83, 0xC0, 0x100, 0xFFFF}) {
    ASSERT_EQ(set_strategy(kLastFit), kOk);
    EXPECT_EQ(set_strategy(bad), kInvalidFunction) << bad;
    EXPECT_EQ(get_strategy(), kLastFit);
  }
  // Upper-memory choices are kept as set; with no upper memory the fit alone counts.
  ASSERT_EQ(set_strategy(0x82), kOk);
  EXPECT_EQ(get_strategy(), 0x82);
  uint16_t seg = 0;
  ASSERT_EQ(allocate(0x18, &seg, nullptr), kOk);
  EXPECT_EQ(seg, 0x1FE8);
  ASSERT_EQ(set_strategy(0x41), kOk);
  ASSERT_EQ(allocate(0x18, &seg, nullptr), kOk);
  EXPECT_EQ(seg, c);
}

}  // namespace
