// Instruction forms the captured vectors do not reach, run on a plain memory.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/unit/dosrt/cpu/cpu_rig.h"

namespace cpu_test {
namespace {

using dosrt::cpu::Stop;

struct EnterCase {
  const char* name;
  uint8_t size, level;
  uint16_t bp_after, sp_after;
  std::vector<uint16_t> stack;  // the words from the final SP up to the top
};

// The caller's frame sits at BP = F000h with two display words below it.
TEST(Enter, BuildsTheFrameForEachNestingLevel) {
  const EnterCase cases[] = {
      {"level 0", 6, 0, 0xFFFC, 0xFFF6, {0, 0, 0, 0xF000}},
      {"level 1", 4, 1, 0xFFFC, 0xFFF6, {0, 0, 0xFFFC, 0xF000}},
      {"level 3", 2, 3, 0xFFFC, 0xFFF4, {0, 0xFFFC, 0xBBBB, 0xAAAA, 0xF000}},
      {"level 33 is level 1", 4, 33, 0xFFFC, 0xFFF6, {0, 0, 0xFFFC, 0xF000}},
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.mem->write16(kStackSeg, 0xEFFE, 0xAAAA);
    rig.mem->write16(kStackSeg, 0xEFFC, 0xBBBB);
    rig.regs.bp = 0xF000;
    rig.code({0xC8, c.size, 0x00, c.level});  // enter size, level
    ASSERT_EQ(rig.run(), Stop::kHostTrap);
    EXPECT_EQ(rig.regs.bp, c.bp_after);
    EXPECT_EQ(rig.regs.sp, c.sp_after);
    for (size_t i = 0; i < c.stack.size(); ++i) EXPECT_EQ(rig.stack_word(int(i)), c.stack[i]) << "word " << i;
  }
}

TEST(Enter, LeaveGivesTheCallersFrameBack) {
  Rig rig;
  rig.regs.bp = 0xF000;
  rig.code({0xC8, 0x10, 0x00, 0x02, 0xC9});  // enter 16, 2; leave
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  EXPECT_EQ(rig.regs.bp, 0xF000);
  EXPECT_EQ(rig.regs.sp, kStackTop);
}

struct MovswCase {
  const char* name;
  std::vector<uint8_t> code;
  uint16_t si, di, cx;
  uint16_t source_seg;  // where the words come from
  std::vector<std::pair<uint16_t, uint16_t>> copies;  // source and destination offsets
  uint16_t untouched;   // the destination word just past the copy
  uint16_t si_after, di_after, cx_after;
};

TEST(Movsw, CopiesWordsWithRepeatDirectionAndOverride) {
  const uint16_t kExtra = 0x5000;
  const MovswCase cases[] = {
      {"once", {0xA5}, 0x10, 0x20, 7, kDataSeg, {{0x10, 0x20}}, 0x22, 0x12, 0x22, 7},
      {"rep forward", {0xF3, 0xA5}, 0x10, 0x20, 3, kDataSeg, {{0x10, 0x20}, {0x12, 0x22}, {0x14, 0x24}}, 0x26,
       0x16, 0x26, 0},
      {"rep backward", {0xFD, 0xF3, 0xA5}, 0x14, 0x24, 3, kDataSeg, {{0x14, 0x24}, {0x12, 0x22}, {0x10, 0x20}},
       0x1E, 0x0E, 0x1E, 0},
      {"rep with cx 0", {0xF3, 0xA5}, 0x10, 0x20, 0, kDataSeg, {}, 0x20, 0x10, 0x20, 0},
      {"cs override", {0x2E, 0xF3, 0xA5}, 0x10, 0x20, 2, kCodeSeg, {{0x10, 0x20}, {0x12, 0x22}}, 0x24, 0x14, 0x24, 0},
      {"override after rep", {0xF3, 0x2E, 0xA5}, 0x10, 0x20, 2, kCodeSeg, {{0x10, 0x20}, {0x12, 0x22}}, 0x24, 0x14,
       0x24, 0},
  };
  for (const MovswCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    for (uint16_t off = 0; off < 0x40; off += 2) {
      rig.mem->write16(kDataSeg, off, uint16_t(0xD000 + off));
      rig.mem->write16(kCodeSeg, off, uint16_t(0xC000 + off));
    }
    rig.regs.es = kExtra;
    rig.regs.si = c.si;
    rig.regs.di = c.di;
    rig.regs.cx = c.cx;
    rig.code(c.code);
    ASSERT_EQ(rig.run(), Stop::kHostTrap);
    EXPECT_EQ(rig.regs.si, c.si_after);
    EXPECT_EQ(rig.regs.di, c.di_after);
    EXPECT_EQ(rig.regs.cx, c.cx_after);
    for (auto [src, dst] : c.copies)
      EXPECT_EQ(rig.mem->read16(kExtra, dst), rig.mem->read16(c.source_seg, src)) << "at " << dst;
    EXPECT_EQ(rig.mem->read16(kExtra, c.untouched), 0) << "one word too many";
  }
}

TEST(Movsw, WordAtTheSegmentEndWrapsWithinTheSegment) {
  Rig rig;
  rig.mem->write8(kDataSeg, 0xFFFF, 0x34);
  rig.mem->write8(kDataSeg, 0x0000, 0x12);
  rig.mem->write8(kDataSeg + 0x1000, 0x0000, 0x99);  // the next 64 KiB, never read
  rig.regs.si = 0xFFFF;
  rig.regs.di = 0x0100;
  rig.code({0xA5});
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  EXPECT_EQ(rig.mem->read16(kDataSeg, 0x0100), 0x1234);
  EXPECT_EQ(rig.regs.si, 0x0001);
}

// Where the 80286 raises interrupt 0Dh, the 80186 wraps the word and the
// index within the segment and goes on with the repeat.
TEST(PortStrings, RepeatedWordsWrapAtTheSegmentEnd) {
  Rig rig;
  rig.mem->write8(kDataSeg, 0xFFFF, 0x34);
  rig.mem->write8(kDataSeg, 0x0000, 0x12);
  rig.mem->write16(kDataSeg, 0x0001, 0x5678);
  rig.regs.es = 0x5000;
  rig.regs.si = 0xFFFF;
  rig.regs.di = 0xFFFF;
  rig.regs.cx = 2;
  rig.regs.dx = 0x0388;
  rig.code({0xF3, 0x6F,              // rep outsw
            0xB9, 0x02, 0x00,        // mov cx, 2
            0xF3, 0x6D});            // rep insw
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  ASSERT_EQ(rig.ports.size(), 4u);
  EXPECT_EQ(rig.ports[0].value, 0x1234) << "the word at FFFFh takes its high byte from offset 0";
  EXPECT_EQ(rig.ports[1].value, 0x5678);
  EXPECT_EQ(rig.regs.si, 0x0003);
  EXPECT_EQ(rig.regs.di, 0x0003);
  EXPECT_EQ(rig.regs.cx, 0);
  EXPECT_EQ(rig.mem->read8(0x5000, 0xFFFF), 0xFF);
  EXPECT_EQ(rig.mem->read16(0x5000, 0x0000), 0xFFFF);
  EXPECT_EQ(rig.mem->read8(0x5000, 0x0002), 0xFF);
  EXPECT_EQ(rig.mem->read8(0x5000, 0x0003), 0x00) << "two words, no more";
  EXPECT_EQ(rig.mem->read8(0x6000, 0x0000), 0x00) << "the next 64 KiB is never written";
}

TEST(Addressing, WrapsAtOneMebibyte) {
  Rig rig;
  rig.mem->write8(0x00000, 0x5A);
  rig.regs.ds = 0xFFFF;
  rig.code({0xA0, 0x10, 0x00});  // mov al, [0010h]: FFFF:0010 is linear 0
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  EXPECT_EQ(rig.regs.al(), 0x5A);
}

struct ShiftCase {
  const char* name;
  std::vector<uint8_t> code;
  uint16_t ax, cx, ax_after;
};

TEST(Shifts, CountsAreMaskedToFiveBits) {
  const ShiftCase cases[] = {
      {"shl ax, 33 shifts once", {0xC1, 0xE0, 0x21}, 0x0081, 0, 0x0102},
      {"shl ax, cl with cl 32 does nothing", {0xD3, 0xE0}, 0x0081, 0x0020, 0x0081},
      {"rol al, 9 rotates once", {0xC0, 0xC0, 0x09}, 0x0081, 0, 0x0003},
      {"shr ax, 17 empties the word", {0xC1, 0xE8, 0x11}, 0xFFFF, 0, 0x0000},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.regs.ax = c.ax;
    rig.regs.cx = c.cx;
    rig.code(c.code);
    ASSERT_EQ(rig.run(), Stop::kHostTrap);
    EXPECT_EQ(rig.regs.ax, c.ax_after);
  }
}

TEST(Flags, PushfShowsTheTopFourBitsSet) {
  Rig rig;
  rig.code({0x6A, 0x00, 0x9D, 0x9C, 0x58});  // push 0; popf; pushf; pop ax
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  EXPECT_EQ(rig.regs.ax, 0xF002);
}

TEST(Stack, PushaAndPopaKeepEveryRegister) {
  Rig rig;
  rig.regs.ax = 1; rig.regs.cx = 2; rig.regs.dx = 3; rig.regs.bx = 4;
  rig.regs.bp = 5; rig.regs.si = 6; rig.regs.di = 7;
  // pusha; mov bx, sp; then clobber and popa
  rig.code({0x60, 0x89, 0xE3, 0x31, 0xC0, 0x31, 0xC9, 0x31, 0xD2, 0x31, 0xED, 0x31, 0xF6, 0x31, 0xFF, 0x61});
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  EXPECT_EQ(rig.mem->read16(kStackSeg, uint16_t(kStackTop - 10)), kStackTop);  // the SP that PUSHA saw
  EXPECT_EQ(rig.regs.ax, 1);
  EXPECT_EQ(rig.regs.cx, 2);
  EXPECT_EQ(rig.regs.dx, 3);
  EXPECT_EQ(rig.regs.bx, 4);
  EXPECT_EQ(rig.regs.bp, 5);
  EXPECT_EQ(rig.regs.si, 6);
  EXPECT_EQ(rig.regs.di, 7);
  EXPECT_EQ(rig.regs.sp, kStackTop);
}

}  // namespace
}  // namespace cpu_test
