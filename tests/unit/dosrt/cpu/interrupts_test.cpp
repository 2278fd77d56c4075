// Interrupts the CPU raises itself, INT and IRET, host traps, HLT, the
// instruction budget and the ports, on a plain memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/dosrt/cpu/cpu_rig.h"

namespace cpu_test {
namespace {

using dosrt::cpu::Stop;

struct FaultCase {
  const char* name;
  std::vector<uint8_t> code;
  uint8_t vector;
  uint16_t return_ip;  // the IP the interrupt pushed
};

TEST(Faults, ReturnToTheInstructionOrPastItAsTheProcessorDoes) {
  const uint16_t kAt = kCodeStart;
  const FaultCase cases[] = {
      {"0F without the trap form", {0x0F, 0x0B}, 6, kAt},
      {"63h", {0x63, 0xC0}, 6, kAt},
      {"F1h", {0xF1}, 6, kAt},
      {"FE /7", {0xFE, 0xF8}, 6, kAt},
      {"FF /7", {0xFF, 0xF8}, 6, kAt},
      {"call far to a register", {0xFF, 0xD8}, 6, kAt},
      {"les from a register", {0xC4, 0xC0}, 6, kAt},
      {"lea of a register", {0x8D, 0xC0}, 6, kAt},
      {"bound with a register", {0x62, 0xC0}, 6, kAt},
      {"prefixes belong to the undefined instruction", {0x2E, 0xF3, 0x63, 0xC0}, 6, kAt},
      {"div by zero", {0xB3, 0x00, 0xF6, 0xF3}, 0, kAt + 2},
      {"div quotient too large", {0xB8, 0x00, 0x10, 0xB3, 0x01, 0xF6, 0xF3}, 0, kAt + 5},
      {"idiv word quotient too large", {0xBA, 0x00, 0x80, 0xBB, 0x01, 0x00, 0xF7, 0xFB}, 0, kAt + 6},
      {"aam 0", {0xD4, 0x00}, 0, kAt},
      {"bound out of range", {0xBE, 0x00, 0x00, 0xB8, 0x09, 0x00, 0x62, 0x04}, 5, kAt + 6},
      {"int3", {0xCC}, 3, kAt + 1},
      {"int 60h", {0xCD, 0x60}, 0x60, kAt + 2},
      {"into with overflow", {0xB0, 0x7F, 0x04, 0x01, 0xCE}, 4, kAt + 5},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.mem->write16(kDataSeg, 0, 0);  // bounds [0, 8] for the BOUND rows
    rig.mem->write16(kDataSeg, 2, 8);
    rig.regs.flags = 0xF202;           // interrupts enabled
    rig.stop_at_vector(c.vector);
    rig.code(c.code);
    ASSERT_EQ(rig.run(), Stop::kHostTrap);
    EXPECT_EQ(rig.regs.cs, kHandlerSeg) << "the interrupt was not taken";
    EXPECT_EQ(rig.stack_word(0), c.return_ip);
    EXPECT_EQ(rig.stack_word(1), kCodeSeg);
    EXPECT_TRUE(rig.stack_word(2) & dosrt::base::kInterrupt);
    EXPECT_FALSE(rig.regs.flags & dosrt::base::kInterrupt) << "the handler runs with interrupts off";
  }
}

TEST(Faults, InRangeBoundAndSignedBoundaryQuotientsRaiseNothing) {
  Rig rig;
  rig.mem->write16(kDataSeg, 0, 0xFFFE);  // bounds [-2, 8]
  rig.mem->write16(kDataSeg, 2, 8);
  for (uint8_t v : {0, 5, 6}) rig.stop_at_vector(v);
  rig.code({0xBE, 0x00, 0x00,         // mov si, 0
             0xB8, 0xFE, 0xFF,         // mov ax, -2
             0x62, 0x04,               // bound ax, [si]
             0xB8, 0x80, 0xFF,         // mov ax, -128
             0xB3, 0x01,               // mov bl, 1
             0xF6, 0xFB});             // idiv bl: -128 fits
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  EXPECT_EQ(rig.regs.cs, kCodeSeg);
  EXPECT_EQ(rig.regs.al(), 0x80);
}

TEST(HostTraps, ReportTheNumberAndTakeTheRegistersBack) {
  Rig rig;
  rig.service = [](dosrt::base::Regs& r) { r.ax = uint16_t(r.ax + 1); };
  rig.regs.ax = 41;
  rig.code({0x0F, 0xFF, 0x34, 0x12, 0x40});  // trap 1234h; inc ax
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  ASSERT_EQ(rig.traps, (std::vector<uint16_t>{0x1234, kStopTrap}));
  EXPECT_EQ(rig.at_trap[0].ip, kCodeStart + 4) << "IP stands past the trap";
  EXPECT_EQ(rig.regs.ax, 43);
}

TEST(HostTraps, IntThroughAStubReachesTheServiceAndComesBack) {
  Rig rig;
  rig.service = [](dosrt::base::Regs& r) { r.bx = 0xBEEF; };
  // vector 60h: a stub of trap 55h and IRET
  write_trap(*rig.mem, kHandlerSeg, 0, 0x55);
  rig.mem->write8(kHandlerSeg, 4, 0xCF);
  rig.mem->write_far(0, 0x60 * 4, {0, kHandlerSeg});
  rig.regs.flags = 0xF203;  // interrupts on, carry set
  rig.code({0xCD, 0x60});
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  ASSERT_EQ(rig.traps, (std::vector<uint16_t>{0x55, kStopTrap}));
  EXPECT_EQ(rig.at_trap[0].cs, kHandlerSeg);
  EXPECT_FALSE(rig.at_trap[0].flags & dosrt::base::kInterrupt);
  EXPECT_EQ(rig.regs.bx, 0xBEEF);
  EXPECT_EQ(rig.regs.cs, kCodeSeg);
  EXPECT_EQ(rig.regs.ip, kCodeStart + 2 + 4);
  EXPECT_EQ(rig.regs.sp, kStackTop);
  EXPECT_EQ(rig.regs.flags & 0x0FFF, 0x0203) << "IRET gives the flags back";
}

TEST(Stops, HltEndsTheRunPastTheInstruction) {
  Rig rig;
  rig.code({0x90, 0xF4, 0x90});
  EXPECT_EQ(rig.run(), Stop::kHalt);
  EXPECT_EQ(rig.regs.ip, kCodeStart + 2);
}

TEST(Stops, TheBudgetEndsALoopThatNeverReturns) {
  Rig rig;
  rig.code({0xEB, 0xFE});  // jmp $
  dosrt::cpu::Cpu cpu(*rig.mem, {});
  cpu.set_regs(rig.regs);
  EXPECT_EQ(cpu.run(5000), Stop::kBudget);
  EXPECT_EQ(cpu.executed(), 5000u);
  EXPECT_EQ(cpu.regs().ip, kCodeStart);
}

TEST(Stops, AnEndlessRunOfPrefixesIsStoppedToo) {
  Rig rig;
  rig.mem->fill({0, kCodeSeg}, 0x2E, 0x10000);  // a whole segment of CS: prefixes
  EXPECT_EQ(rig.run(), Stop::kBudget);
}

// Every instruction counts once, the one that ends the run included, however
// the run moves between plain stretches and single steps.
TEST(Stops, EveryInstructionCountsOnce) {
  // pushf; pop ax; or ah, 1; push ax; popf (TF on); jmp $
  const std::vector<uint8_t> trap_flag_then_loop = {0x9C, 0x58, 0x80, 0xCC, 0x01, 0x50, 0x9D, 0xEB, 0xFE};
  struct Case {
    const char* name;
    std::vector<uint8_t> code;
    uint64_t budget;
    Stop stop;
    uint64_t executed;
  } cases[] = {
      {"HLT after two", {0x90, 0x90, 0xF4}, 100, Stop::kHalt, 3},
      {"a prefixed instruction, then the trap", {0x2E, 0x90, 0x90}, 100, Stop::kHostTrap, 3},
      {"the budget within a plain stretch", {0xEB, 0xFE}, 7, Stop::kBudget, 7},
      // Each JMP runs as a single step, and each IRET of interrupt 1 in a
      // plain stretch that the flags it restores end.
      {"the budget across single steps", trap_flag_then_loop, 100, Stop::kBudget, 100},
      {"the budget on the instruction that sets TF", trap_flag_then_loop, 5, Stop::kBudget, 5},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.mem->write8(kHandlerSeg, 0x10, 0xCF);  // interrupt 1: IRET
    rig.mem->write_far(0, 4, {0x10, kHandlerSeg});
    rig.code(c.code);
    EXPECT_EQ(rig.run(c.budget), c.stop) << c.name;
    EXPECT_EQ(rig.executed, c.executed) << c.name;
  }
}

TEST(Ports, ReadWhatTheHookAnswersAndReportEveryAccess) {
  Rig rig;
  rig.regs.dx = 0x0388;
  rig.regs.si = 0;
  rig.port_answer = 0xA55A;
  rig.mem->write8(kDataSeg, 0, 0x42);
  rig.code({0xE4, 0x40,        // in al, 40h
             0x89, 0xC3,        // mov bx, ax
             0xED,              // in ax, dx
             0xE6, 0x41,        // out 41h, al
             0x6E});            // outsb
  rig.regs.ax = 0x7700;
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  EXPECT_EQ(rig.regs.bx, 0x775A) << "a byte read leaves AH";
  EXPECT_EQ(rig.regs.ax, 0xA55A);
  ASSERT_EQ(rig.ports.size(), 4u);
  EXPECT_FALSE(rig.ports[0].out);
  EXPECT_EQ(rig.ports[0].port, 0x40);
  EXPECT_TRUE(rig.ports[1].word);
  EXPECT_EQ(rig.ports[1].port, 0x0388);
  EXPECT_TRUE(rig.ports[2].out);
  EXPECT_EQ(rig.ports[2].value, 0x5A);
  EXPECT_EQ(rig.ports[3].value, 0x42);
}

// A hook learns how far the run has come, whichever way the instruction ran.
TEST(Ports, HooksSeeTheInstructionsExecutedSoFar) {
  Rig rig;
  rig.code({0x90, 0x90,        // nop, nop
            0xE4, 0x40,        // in al, 40h        (3rd)
            0x2E, 0xE6, 0x41,  // cs: out 41h, al   (4th, through the prefix step)
            0xF3, 0x6E});      // rep outsb, CX = 2 (5th)
  rig.regs.cx = 2;
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  ASSERT_EQ(rig.ports.size(), 4u);
  EXPECT_EQ(rig.ports[0].executed, 3u);
  EXPECT_EQ(rig.ports[1].executed, 4u);
  EXPECT_EQ(rig.ports[2].executed, 5u);
  EXPECT_EQ(rig.ports[3].executed, 5u);

  Rig high;  // code read through the window near the top of memory
  high.regs.cs = 0xF800;
  high.regs.ip = 0x8000;
  high.mem->write8(0xF800, 0x8000, 0x90);
  high.mem->write8(0xF800, 0x8001, 0xE4);
  high.mem->write8(0xF800, 0x8002, 0x40);
  high.run(2);
  ASSERT_EQ(high.ports.size(), 1u);
  EXPECT_EQ(high.ports[0].executed, 2u);
}

TEST(Ports, AHookCanEndTheRunAfterTheInstruction) {
  Rig rig;
  rig.on_port = [](Rig& r) { r.cpu->end_run(); };
  rig.code({0x90, 0xE6, 0x40, 0x90, 0x90});  // nop, out 40h, al, nop, nop
  EXPECT_EQ(rig.run(), Stop::kAttention);
  EXPECT_EQ(rig.executed, 2u);
  EXPECT_EQ(rig.regs.ip, kCodeStart + 3);
}

// Where the machine may take an external interrupt: an instruction that sets
// IF ends the run while a request waits, and STI, MOV SS and POP SS hold
// interrupts off for one more instruction.
struct WindowCase {
  const char* name;
  std::vector<uint8_t> code;
  bool waiting;
  uint64_t budget;
  Stop stop;
  uint64_t executed;
  bool shadow;
};

class InterruptWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(InterruptWindow, EndsAndShadowsWhereTheProcessorWould) {
  const WindowCase& c = GetParam();
  Rig rig;
  rig.regs.ax = kStackSeg;
  rig.interrupt_waiting = c.waiting;
  rig.code(c.code);
  EXPECT_EQ(rig.run(c.budget), c.stop);
  EXPECT_EQ(rig.executed, c.executed);
  EXPECT_EQ(rig.shadow, c.shadow);
}

INSTANTIATE_TEST_SUITE_P(
    Cpu, InterruptWindow,
    ::testing::Values(
        WindowCase{"sti_while_waiting", {0x90, 0xFB, 0x90}, true, 100, Stop::kAttention, 2, true},
        WindowCase{"sti_with_nothing_waiting", {0xFB, 0x90}, false, 100, Stop::kHostTrap, 3, false},
        WindowCase{"sti_shadow_at_the_budget", {0xFB, 0x90}, false, 1, Stop::kBudget, 1, true},
        WindowCase{"shadow_gone_one_later", {0xFB, 0x90}, false, 2, Stop::kBudget, 2, false},
        WindowCase{"popf_setting_if", {0x68, 0x02, 0x02, 0x9D, 0x90}, true, 100, Stop::kAttention, 2, false},
        WindowCase{"popf_leaving_if_clear", {0x68, 0x02, 0x00, 0x9D, 0x90}, true, 100, Stop::kHostTrap, 4, false},
        WindowCase{"iret_setting_if", {0x68, 0x02, 0x02, 0x0E, 0x68, 0x08, 0x01, 0xCF, 0x90}, true, 100,
                   Stop::kAttention, 4, false},
        WindowCase{"mov_ss", {0x8E, 0xD0}, false, 1, Stop::kBudget, 1, true},
        WindowCase{"mov_ds_does_not_shadow", {0x8E, 0xD8}, false, 1, Stop::kBudget, 1, false},
        WindowCase{"pop_ss", {0x50, 0x17}, false, 2, Stop::kBudget, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleStep, TrapFlagRaisesInterruptOneAfterTheNextInstruction) {
  Rig rig;
  rig.stop_at_vector(1);
  // pushf; pop ax; or ah, 1; push ax; popf (TF on); nop
  rig.code({0x9C, 0x58, 0x80, 0xCC, 0x01, 0x50, 0x9D, 0x90, 0x90});
  ASSERT_EQ(rig.run(), Stop::kHostTrap);
  EXPECT_EQ(rig.regs.cs, kHandlerSeg);
  EXPECT_EQ(rig.stack_word(0), kCodeStart + 8) << "one instruction ran with TF on";
  EXPECT_FALSE(rig.regs.flags & dosrt::base::kTrap);
}

}  // namespace
}  // namespace cpu_test
