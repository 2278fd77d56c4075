// The YM2608's ADPCM unit through the chip's second bank: the sample memory
// in each access mode, the address counter, the flags and the interrupt.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "dosrt/sound/ym2608.h"

namespace {

using dosrt::sound::Cycles;
using dosrt::sound::kNever;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kOneBit = 0x00, kEightBit = 0x02, kRom = 0x01;
constexpr uint8_t kPcmBusy = 0x20, kBrdy = 0x08, kEos = 0x04;

class Adpcm : public ::testing::Test {
 protected:
  void set(uint8_t reg, uint8_t value, Cycles at = 0) {
    chip->write(2, reg, at);
    chip->write(3, value, at);
  }
  void set_word(uint8_t low_reg, uint16_t value, Cycles at = 0) {
    set(low_reg, uint8_t(value), at);
    set(uint8_t(low_reg + 1), uint8_t(value >> 8), at);
  }
  uint8_t data() {
    chip->write(2, 0x08, 0);
    return chip->read(3, 0);
  }
  // Status 1 without its busy flag.
  uint8_t status1(Cycles at = 0) { return chip->read(2, at) & 0x7F; }

  // Memory access the way driver code does it: the mode first, then the
  // access type and the addresses, then the bytes.
  void enter(uint8_t control1, uint8_t control2, uint16_t start, uint16_t stop) {
    set(0x00, 0x01);
    set(0x00, control1);
    set(0x01, control2);
    set_word(0x02, start);
    set_word(0x04, stop);
  }
  void write_memory(uint8_t control2, uint16_t start, uint16_t stop, const Bytes& bytes) {
    enter(0x60, control2, start, stop);
    for (uint8_t b : bytes) set(0x08, b);
    set(0x00, 0x00);
  }
  Bytes read_memory(uint8_t control2, uint16_t start, uint16_t stop, size_t n) {
    enter(0x20, control2, start, stop);
    const uint8_t dummy1 = data(), dummy2 = data();
    EXPECT_EQ(dummy1 | dummy2, 0x00) << "the first two reads are dummies";
    Bytes out;
    for (size_t i = 0; i < n; ++i) out.push_back(data());
    set(0x00, 0x00);
    return out;
  }

  // A chip as after a power-on reset.
  void power_on() { chip = std::make_unique<dosrt::sound::Ym2608>(); }

  std::unique_ptr<dosrt::sound::Ym2608> chip = std::make_unique<dosrt::sound::Ym2608>();
};

TEST_F(Adpcm, MemoryReadsBackInEachAccessModeAtItsUnits) {
  const Bytes pattern = {0x55, 0xAA, 0x0F, 0xF0};
  const struct {
    const char* what;
    uint8_t write_mode;
    uint16_t write_unit;
    uint8_t read_mode;
    uint16_t read_unit;
    Bytes expect;
  } cases[] = {
      {"1-bit access", kOneBit, 0x0123, kOneBit, 0x0123, pattern},
      {"8-bit access", kEightBit, 0x0123, kEightBit, 0x0123, pattern},
      {"32-byte units are eight 4-byte ones", kEightBit, 0x0001, kOneBit, 0x0008, pattern},
      {"8-bit access wraps at 256 KiB", kEightBit, 0x2000, kEightBit, 0x0000, pattern},
      {"8-bit access below the wrap", kEightBit, 0x1000, kEightBit, 0x0000, {0, 0, 0, 0}},
      {"no ROM on the board", kRom, 0x0000, kRom, 0x0000, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"a ROM write keeps nothing", kRom, 0x0000, kOneBit, 0x0000, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    power_on();
    write_memory(c.write_mode, c.write_unit, c.write_unit, pattern);
    EXPECT_EQ(read_memory(c.read_mode, c.read_unit, c.read_unit, 4), c.expect);
  }
  // 1-bit access spans the whole memory: its last unit is the last four
  // bytes of 8-bit unit 1FFFh.
  write_memory(kOneBit, 0xFFFF, 0xFFFF, pattern);
  const Bytes tail = read_memory(kEightBit, 0x1FFF, 0x1FFF, 32);
  EXPECT_EQ(Bytes(tail.begin() + 28, tail.end()), pattern);
}

TEST_F(Adpcm, TheCounterSetsEosAfterTheStopUnitAndStartsAgainAtTheStart) {
  const struct {
    const char* what;
    uint16_t start, stop, limit;
    Bytes order;  // the byte addresses one pass writes, the last one setting EOS
  } cases[] = {
      {"start to stop", 1, 2, 0xFFFF, {4, 5, 6, 7, 8, 9, 10, 11}},
      {"past the limit to 0", 1, 0, 1, {4, 5, 6, 7, 0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    power_on();
    set(0x10, 0x00);  // let the flags show
    set_word(0x0C, c.limit);
    enter(0x60, kOneBit, c.start, c.stop);
    for (size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_EQ(status1() & kEos, 0) << i;
      set(0x08, uint8_t(0x10 + i));
    }
    EXPECT_EQ(status1() & (kEos | kBrdy), kEos | kBrdy);
    set(0x08, 0xEE);  // the next pass starts at the start address
    set(0x00, 0x00);
    Bytes expect(12, 0x00);
    for (size_t i = 0; i < c.order.size(); ++i) expect[c.order[i]] = uint8_t(0x10 + i);
    expect[c.order[0]] = 0xEE;
    set_word(0x0C, 0xFFFF);
    EXPECT_EQ(read_memory(kOneBit, 0, 2, 12), expect);
  }
}

TEST_F(Adpcm, PlaybackRunsTheCounterToEosAtTheDeltaNRate) {
  set(0x10, 0x00);
  set_word(0x09, 0x8000);      // half of 55.5 kHz: a sample each 288 cycles
  enter(0x00, kOneBit, 0, 0);  // 4 bytes, 8 samples
  set(0x00, 0xA0, 1000);
  EXPECT_EQ(chip->next_event(), 1000 + 8 * 288);
  EXPECT_EQ(status1(1000 + 8 * 288 - 1) & (kPcmBusy | kEos), kPcmBusy);
  EXPECT_EQ(status1(1000 + 8 * 288) & (kPcmBusy | kEos), kEos);
  EXPECT_TRUE(chip->irq_line());
  EXPECT_EQ(chip->next_event(), kNever);

  // A new rate holds for the samples still to play.
  set(0x10, 0x80, 5000);
  set(0x00, 0xA0, 5000);
  set_word(0x09, 0x4000, 5000 + 4 * 288);
  EXPECT_EQ(chip->next_event(), 5000 + 4 * 288 + 4 * 576);

  // With REPEAT the sample goes round and round; delta-N 0 stands still.
  set(0x00, 0xB0, 10000);
  set(0x10, 0x80, 10000);
  EXPECT_EQ(status1(10000 + 100 * 8 * 576) & (kPcmBusy | kEos), kPcmBusy);
  set_word(0x09, 0x0000, 20000);
  set(0x00, 0xA0, 20000);
  EXPECT_EQ(chip->next_event(), kNever);
  set(0x00, 0x01, 20000);
  EXPECT_EQ(status1(20000) & kPcmBusy, 0) << "RESET stops the unit";
}

TEST_F(Adpcm, CpuPlaybackTakesEachByteAtItsTwoSampleStep) {
  set(0x10, 0x00);
  set_word(0x09, 0x8000);  // two samples: 576 cycles
  set(0x00, 0x80, 1000);
  EXPECT_EQ(status1(1000) & kBrdy, kBrdy) << "the unit asks for its first byte";
  EXPECT_TRUE(chip->irq_line());
  set(0x08, 0x77, 1100);
  EXPECT_EQ(status1(1100) & kBrdy, 0);
  EXPECT_FALSE(chip->irq_line());
  EXPECT_EQ(chip->next_event(), 1000 + 576);
  EXPECT_EQ(status1(1575) & kBrdy, 0);
  EXPECT_EQ(status1(1576) & kBrdy, kBrdy);
  EXPECT_TRUE(chip->irq_line());
  set(0x08, 0x77, 1600);
  EXPECT_EQ(chip->next_event(), 1000 + 2 * 576);
  // With BRDY masked the wake-up is not asked for and the flag reads 0.
  set(0x10, 0x08, 1600);
  EXPECT_EQ(chip->next_event(), kNever);
  EXPECT_EQ(status1(5000) & kBrdy, 0);
  EXPECT_FALSE(chip->irq_line());
  set(0x10, 0x00, 5000);
  EXPECT_EQ(status1(5000) & kBrdy, kBrdy) << "BRDY tells readiness once let through";
}

TEST_F(Adpcm, FlagControlMasksHoldFlagsOffTheStatusAndTheInterrupt) {
  EXPECT_EQ(status1(), 0x00) << "after a reset the ADPCM flags are masked";
  EXPECT_FALSE(chip->irq_line());
  set(0x10, 0x00);
  EXPECT_EQ(status1(), kBrdy);
  EXPECT_TRUE(chip->irq_line()) << "29h lets every flag through after a reset";
  chip->write(0, 0x29, 0);
  chip->write(1, 0x04, 0);  // EOS only
  EXPECT_FALSE(chip->irq_line());

  // EOS is latched until a flag reset, and a masked EOS is never set.
  write_memory(kOneBit, 0, 0, {1, 2, 3, 4});
  EXPECT_EQ(status1() & kEos, kEos);
  EXPECT_TRUE(chip->irq_line());
  set(0x10, 0x9F);  // a reset: its mask bits do not count
  EXPECT_EQ(status1(), kBrdy);
  EXPECT_FALSE(chip->irq_line());
  set(0x10, 0x04);
  write_memory(kOneBit, 0, 0, {1, 2, 3, 4});
  set(0x10, 0x00);
  EXPECT_EQ(status1() & kEos, 0);

  // The mask holds the timer flags too, in both status ports.
  chip->write(0, 0x29, 0);
  chip->write(1, 0x03, 0);
  set(0x10, 0x01, 0);
  chip->write(0, 0x27, 0);
  chip->write(1, 0x05, 0);  // timer A loaded and its flag enabled
  EXPECT_EQ(chip->next_event(), kNever);
  EXPECT_EQ(chip->read(0, 1024 * 144) & 0x03, 0);
  EXPECT_EQ(status1(1024 * 144) & 0x03, 0);
  EXPECT_FALSE(chip->irq_line());
  set(0x10, 0x00, 1024 * 144);
  EXPECT_EQ(chip->read(0, 2 * 1024 * 144) & 0x03, 0x01);
  EXPECT_TRUE(chip->irq_line());
}

}  // namespace
