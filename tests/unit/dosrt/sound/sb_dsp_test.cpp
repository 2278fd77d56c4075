// The Sound Blaster DSP's reset, answers and interrupt at its ports, and
// its transfers through a DMA channel as time passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dosrt/sound/sb_dsp.h"

namespace {

using dosrt::sound::SbDsp;

TEST(SbDsp, ResetAnswersAaAfterItsTime) {
  SbDsp dsp;
  dsp.write(0x06, 1, 0);
  EXPECT_EQ(dsp.read(0x0C, 2), 0xFF) << "held in reset, it takes no byte";
  dsp.write(0x06, 0, 3);
  EXPECT_EQ(dsp.read(0x0E, 3), 0x7F);
  EXPECT_EQ(dsp.read(0x0E, 3 + SbDsp::kResetCycles - 1), 0x7F);
  EXPECT_EQ(dsp.read(0x0E, 3 + SbDsp::kResetCycles), 0xFF);
  EXPECT_EQ(dsp.read(0x0A, 200), 0xAA);
  EXPECT_EQ(dsp.read(0x0E, 200), 0x7F);
  EXPECT_EQ(dsp.read(0x0A, 200), 0xAA) << "an empty output repeats its last byte";
  EXPECT_EQ(dsp.read(0x0C, 200), 0x7F);
}

TEST(SbDsp, CommandsAnswerInOrderAndF2hRaisesTheInterrupt) {
  SbDsp dsp;
  dsp.write(0x06, 1, 0);
  dsp.write(0x06, 0, 5);
  const uint64_t t = 500;
  EXPECT_EQ(dsp.read(0x0A, t), 0xAA);
  struct Step {
    std::vector<uint8_t> bytes, answer;
  };
  const Step steps[] = {
      {{0xE1}, {0x02, 0x01}},       {{0xE0, 0x5A}, {0xA5}},         {{0xD1, 0xD8}, {0xFF}}, {{0xD3, 0xD8}, {0x00}},
      {{0xE4, 0x3C, 0xE8}, {0x3C}}, {{0x40, 0xE1, 0x10, 0x80}, {}},  // arguments are never taken for commands
      {{0x38, 0xE1}, {}},                                            // a MIDI byte, not the version command
  };
  for (const Step& s : steps) {
    for (uint8_t b : s.bytes) dsp.write(0x0C, b, t);
    for (uint8_t b : s.answer) {
      EXPECT_EQ(dsp.read(0x0E, t), 0xFF);
      EXPECT_EQ(dsp.read(0x0A, t), b);
    }
    EXPECT_EQ(dsp.read(0x0E, t), 0x7F);
  }
  EXPECT_FALSE(dsp.irq_line());
  dsp.write(0x0C, 0xF2, t);
  EXPECT_TRUE(dsp.irq_line());
  dsp.read(0x0E, t);
  EXPECT_FALSE(dsp.irq_line()) << "reading the status acknowledges it";
}

}  // namespace

namespace {

using dosrt::sound::Cycles;
using dosrt::sound::kNever;

// A channel that moves up to budget bytes and keeps what the DSP hands it.
struct Channel : dosrt::sound::DmaLink {
  unsigned to_chip(uint8_t* bytes, unsigned n) override {
    n = std::min(n, budget);
    budget -= n;
    for (unsigned i = 0; i < n; ++i) bytes[i] = uint8_t(moved++);
    return n;
  }
  unsigned from_chip(const uint8_t* bytes, unsigned n) override {
    n = std::min(n, budget);
    budget -= n;
    written.insert(written.end(), bytes, bytes + n);
    moved += n;
    return n;
  }
  void request(bool high) override { requesting = high; }
  unsigned budget = ~0u, moved = 0;
  std::vector<uint8_t> written;
  bool requesting = false;
};

// 40h 156: a byte every 100 us.
constexpr uint8_t kTc = 0x40, kTc100 = 156;

struct DspDma : ::testing::Test {
  DspDma() { dsp.connect_dma(channel); }
  void send(const std::vector<uint8_t>& bytes, Cycles at) {
    for (uint8_t b : bytes) dsp.write(0x0C, b, at);
  }
  SbDsp dsp;
  Channel channel;
};

TEST_F(DspDma, BytesMoveAtTheSamplePeriodAndEachBlockEndsWithTheInterrupt) {
  struct Step {
    Cycles at;
    std::vector<uint8_t> bytes;  // written at that time
    unsigned budget_added;       // to the channel, before
    unsigned moved;
    bool irq, requesting;
    Cycles next_event;
  };
  const struct {
    const char* what;
    unsigned budget;
    std::vector<Step> steps;  // each ends by acknowledging the interrupt
  } cases[] = {
      {"single-cycle 14h",
       ~0u,
       {{0, {kTc, kTc100, 0x14, 3, 0}, 0, 1, false, false, 400},
        {250, {}, 0, 3, false, false, 400},
        {399, {}, 0, 4, false, false, 400},
        {400, {}, 0, 4, true, false, kNever}}},
      {"ADPCM 74h, timed as bytes",
       ~0u,
       {{0, {kTc, kTc100, 0x74, 1, 0}, 0, 1, false, false, 200}, {200, {}, 0, 2, true, false, kNever}}},
      {"silence 80h, timed with no transfer",
       ~0u,
       {{0, {kTc, kTc100, 0x80, 2, 0}, 0, 0, false, false, 300}, {300, {}, 0, 0, true, false, kNever}}},
      {"auto-init 1Ch, block after block until DAh",
       ~0u,
       {{0, {kTc, kTc100, 0x48, 1, 0, 0x1C}, 0, 1, false, false, 200},
        {200, {}, 0, 3, true, false, 400},
        {250, {0xDA}, 0, 3, false, false, 400},
        {400, {}, 0, 4, true, false, kNever},
        {1000, {}, 0, 4, false, false, kNever}}},
      {"D0h halts, D4h goes on with the time that was left",
       ~0u,
       {{0, {kTc, kTc100, 0x14, 3, 0}, 0, 1, false, false, 400},
        {150, {0xD0}, 0, 2, false, false, kNever},
        {1150, {0xD4}, 0, 2, false, false, 1400},
        {1400, {}, 0, 4, true, false, kNever}}},
      {"a channel short of the block stalls the DSP until it moves again",
       2,
       {{0, {kTc, kTc100, 0x14, 3, 0}, 0, 1, false, false, 400},
        {400, {}, 0, 2, false, true, kNever},
        {1000, {}, 10, 3, false, false, 1200},
        {1200, {}, 0, 4, true, false, kNever}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dsp = SbDsp{};
    channel = Channel{};
    dsp.connect_dma(channel);
    channel.budget = c.budget;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.at);
      channel.budget += s.budget_added;
      dsp.advance(s.at);
      send(s.bytes, s.at);
      EXPECT_EQ(channel.moved, s.moved);
      EXPECT_EQ(dsp.irq_line(), s.irq);
      EXPECT_EQ(channel.requesting, s.requesting);
      EXPECT_EQ(dsp.next_event(), s.next_event);
      dsp.read(0x0E, s.at);
    }
  }
}

TEST_F(DspDma, InputPutsSilenceIntoMemory) {
  send({kTc, kTc100, 0x24, 2, 0}, 0);
  dsp.advance(300);
  EXPECT_EQ(channel.written, (std::vector<uint8_t>{0x80, 0x80, 0x80}));
  EXPECT_TRUE(dsp.irq_line());
}

TEST_F(DspDma, AHighSpeedTransferTakesNoCommandUntilItEndsOrAReset) {
  send({kTc, kTc100, 0x48, 1, 0, 0x91, 0xE1}, 0);
  EXPECT_EQ(dsp.read(0x0C, 100), 0xFF);
  EXPECT_EQ(dsp.read(0x0E, 100), 0x7F) << "E1h was not taken";
  EXPECT_EQ(dsp.read(0x0C, 200), 0x7F);
  EXPECT_EQ(channel.moved, 2u);
  send({0x90}, 300);
  dsp.advance(10'000);
  EXPECT_EQ(dsp.read(0x0C, 10'000), 0xFF) << "auto-initialised, it goes on";
  dsp.write(0x06, 1, 10'000);
  const unsigned moved = channel.moved;
  dsp.write(0x06, 0, 10'010);
  EXPECT_EQ(dsp.read(0x0C, 20'000), 0x7F) << "a reset ends it";
  EXPECT_EQ(dsp.next_event(), kNever);
  EXPECT_EQ(channel.moved, moved);
}

}  // namespace
