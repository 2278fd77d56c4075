// Guest code run from host code: far calls with the loader's contract,
// interrupts into x86 handlers, nested runs, and the ways a run is stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "dosrt/base/memory.h"
#include "dosrt/devices/board.h"
#include "dosrt/dos/console.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/execute.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/interrupts.h"
#include "tests/unit/dosrt/guest_machine.h"

namespace cpu_test {
namespace {

using Execute = GuestMachine;
using ExecuteDeathTest = GuestMachine;

TEST_F(Execute, FarCallHandsBackWhateverTheCalleeLeftAndTheCallersStack) {
  const uint16_t seg = load_fixture("clobber");
  dosrt::base::Regs in;
  in.flags = 0xF203;  // carry set on the way in
  const dosrt::base::Regs out = call(seg, in);
  EXPECT_EQ(out.ax, 0xBEEF);
  EXPECT_EQ(out.bx, seg) << "CS at the entry";
  EXPECT_EQ(out.cx, seg) << "DS at the entry";
  EXPECT_EQ(out.dx, seg) << "ES at the entry";
  EXPECT_EQ(out.ds, 0xF00D);
  EXPECT_EQ(out.es, 0xF00D);
  EXPECT_EQ(out.si, 0x1111);
  EXPECT_EQ(out.di, 0x2222);
  EXPECT_EQ(out.bp, 0x3333);
  EXPECT_FALSE(out.carry());
  EXPECT_EQ(out.ss, stack_seg_);
  EXPECT_EQ(out.sp, kStackTop);
}

constexpr uint16_t kOuterTrap = 0x7E60;

void outer_service(dosrt::base::Regs& regs) {
  dosrt::base::Regs inner;
  inner.ss = regs.ss;
  inner.sp = regs.sp;
  dosrt::machine::interrupt(0x61, inner);  // runs x86 code again, inside this service
  regs.ax = uint16_t(inner.bx + 1);
}

TEST_F(Execute, NestedRunsEachReturnToTheirOwnCaller) {
  // The x86 handler behind vector 61h: mov bx, 7; iret
  const uint16_t handler = load_code({0xBB, 0x07, 0x00, 0xCF});
  dosrt::machine::set_vector(0x61, {0, handler});
  const uint16_t stub = load_code({0, 0, 0, 0, 0, 0, 0, 0});
  const dosrt::machine::HostTrapVector vector60(0x60, {0, stub}, kOuterTrap, outer_service);
  // The called routine: int 60h; inc ax; retf
  const uint16_t seg = load_code({0xCD, 0x60, 0x40, 0xCB});
  const dosrt::base::Regs out = call(seg);
  EXPECT_EQ(out.ax, 9);
  EXPECT_EQ(out.sp, kStackTop);
}

TEST_F(Execute, InterruptFromHostCodeRunsTheHandlerUntilItsIret) {
  // mov ax, 0AAAAh; pushf; pop bx; iret
  const uint16_t handler = load_code({0xB8, 0xAA, 0xAA, 0x9C, 0x5B, 0xCF});
  dosrt::machine::set_vector(0x62, {0, handler});
  dosrt::base::Regs regs;
  regs.ss = stack_seg_;
  regs.sp = kStackTop;
  regs.flags = 0xF201;
  dosrt::machine::interrupt(0x62, regs);
  EXPECT_EQ(regs.ax, 0xAAAA);
  EXPECT_FALSE(regs.bx & dosrt::base::kInterrupt) << "the handler runs with interrupts off";
  EXPECT_TRUE(regs.flags & dosrt::base::kInterrupt) << "IRET gives the caller's flags back";
  EXPECT_TRUE(regs.carry());
  EXPECT_EQ(regs.sp, kStackTop);
}

TEST_F(Execute, AHookThatChainsOnLeavesTheCallerTheFlagsOfDos) {
  const uint16_t seg = load_fixture("hook21");
  const dosrt::base::FarPtr before = dosrt::machine::get_vector(0x21);
  dosrt::base::Regs out;
  testing::internal::CaptureStdout();
  out = call(seg);
  dosrt::dos::console_flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), ".");
  EXPECT_TRUE(out.ax & dosrt::base::kCarry) << "30h sets no flag: the caller's carry stays";
  EXPECT_FALSE(out.bx & dosrt::base::kZero) << "02h sets no flag: the caller's ZF stays clear";
  EXPECT_FALSE(out.cx & dosrt::base::kCarry) << "58h clears the carry on success";
  EXPECT_TRUE(out.dx & dosrt::base::kCarry) << "3Eh sets the carry on failure";
  EXPECT_EQ(out.si, 6) << "invalid handle";
  EXPECT_EQ(dosrt::machine::get_vector(0x21).seg, before.seg);
  EXPECT_EQ(dosrt::machine::get_vector(0x21).off, before.off);
}

// A chip that tells guest code the board's time: reading port 2F0h gives the
// time in instructions (low byte at 2F0h, high at 2F1h); a write asks for a
// wake-up that many instructions later, and 2F2h/2F3h then read how far past
// the write it came.
class Stopwatch : public dosrt::devices::Device {
 public:
  static Stopwatch& on_board() {
    static Stopwatch& chip = []() -> Stopwatch& {
      auto& board = dosrt::devices::board();
      auto& c = board.add(std::make_unique<Stopwatch>());
      board.claim(c, 0x2F0, 0x2F3);
      return c;
    }();
    return chip;
  }
  const char* name() const override { return "stopwatch"; }
  uint8_t read(uint16_t port) override {
    const uint64_t v = port < 0x2F2 ? dosrt::devices::board().now() : woke_ - written_;
    return uint8_t(v >> (port & 1) * 8);
  }
  void write(uint16_t, uint8_t value) override {
    written_ = dosrt::devices::board().now();
    dosrt::devices::board().wake_at(*this, written_ + value);
  }
  void wake(dosrt::devices::Time t) override { woke_ = t; }

 private:
  uint64_t written_ = 0, woke_ = 0;
};

// Time is the instructions executed: two reads six instructions apart are six
// apart, and a wake-up asked for comes at exactly the instruction asked for,
// whatever runs in between.
TEST_F(Execute, GuestTimeIsTheInstructionsExecutedAndWakeUpsComeOnTime) {
  Stopwatch::on_board();
  // mov dx, 2F0h; in ax, dx; mov bx, ax; nop x4; in ax, dx; sub ax, bx;
  // mov al, 9; out dx, al; nop x3; mov cx, 10; loop $; mov dl, 0F2h; in ax, dx;
  // mov cx, ax; ... retf
  const uint16_t seg = load_code({0xBA, 0xF0, 0x02, 0xED, 0x89, 0xC3, 0x90, 0x90, 0x90, 0x90, 0xED,
                                  0x29, 0xD8, 0x89, 0xC6,                    // mov si, ax
                                  0xB0, 0x09, 0xEE, 0x90, 0x90, 0x90, 0xB9, 0x0A, 0x00, 0xE2, 0xFE,
                                  0xB2, 0xF2, 0xED, 0xCB});
  const dosrt::base::Regs out = call(seg);
  EXPECT_EQ(out.si, 6) << "mov, four nops and the second in";
  EXPECT_EQ(out.ax, 9) << "the wake-up came nine instructions after the out";
}

// An interrupt that waits while IF is clear comes where the processor takes
// it: after the instruction that follows STI, right after a POPF that sets
// IF.  The handler notes the IP it interrupted.
TEST_F(Execute, AWaitingInterruptComesWhereTheProcessorTakesIt) {
  // mov bp, sp; mov dx, [bp]; mov al, 20h; out 20h, al; iret
  const uint16_t handler = load_code({0x89, 0xE5, 0x8B, 0x56, 0x00, 0xB0, 0x20, 0xE6, 0x20, 0xCF});
  dosrt::machine::set_vector(0x08, {0, handler});
  struct Case {
    const char* name;
    std::vector<uint8_t> enable;
    uint16_t interrupted;  // the IP the handler saw
  } cases[] = {
      {"sti", {0xFB}, 13},                       // inc bx runs first
      {"popf", {0x68, 0x02, 0xF2, 0x9D}, 15},    // push 0F202h; popf
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // cli; wait until IRR shows line 0 (OCW3 0Ah); then enable; inc bx;
    // inc cx; retf
    std::vector<uint8_t> code;
    for (uint8_t b : {0xFA, 0xB0, 0x0A, 0xE6, 0x20, 0xE4, 0x20, 0xA8, 0x01, 0x74, 0xF6}) code.push_back(b);
    for (uint8_t b : c.enable) code.push_back(b);
    for (uint8_t b : {0x43, 0x41, 0xCB}) code.push_back(b);
    const dosrt::base::Regs out = call(load_code(code));
    EXPECT_EQ(out.dx, c.interrupted);
    EXPECT_EQ(out.bx, 1);
    EXPECT_EQ(out.cx, 1);
  }
}

// STI; HLT waits for the timer; the BIOS's handler counts the tick and at
// 24 hours starts again at 0 with the midnight flag set.
TEST_F(Execute, HltWaitsForTheTickThatTheBiosCountsAndWrapsAtMidnight) {
  const dosrt::machine::BiosDataArea bda;
  struct Case {
    uint32_t before, after;
    uint8_t midnight;
  } cases[] = {{0x1234, 0x1235, 0}, {0x1800AF, 0, 1}};
  for (const Case& c : cases) {
    bda.set_tick_count(c.before);
    bda.set_midnight(0);
    call(load_code({0xFB, 0xF4, 0xFA, 0xCB}));  // sti; hlt; cli; retf
    EXPECT_EQ(bda.tick_count(), c.after);
    EXPECT_EQ(bda.midnight(), c.midnight);
  }
}

struct StopCase {
  const char* name;
  std::vector<uint8_t> code;
  const char* message;
};

TEST_F(ExecuteDeathTest, RunsThatCannotFinishEndWithStatus255AndAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const StopCase cases[] = {
      {"endless loop", {0xEB, 0xFE}, "dosrt: watchdog: 5000 instructions without returning from the far call"},
      {"hlt", {0x90, 0xF4}, "dosrt: HLT at [0-9A-F]{4}:0001"},
      {"unknown host trap", {0x0F, 0xFF, 0x99, 0x7E, 0xCB}, "dosrt: unknown host trap 7E99h at [0-9A-F]{4}:0000"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    const uint16_t seg = load_code(c.code);
    EXPECT_EXIT(
        {
          setenv("DOSRT_WATCHDOG", "5000", 1);
          call(seg);
        },
        ::testing::ExitedWithCode(255), c.message);
  }
}

TEST_F(ExecuteDeathTest, AWatchdogSettingThatIsNoNumberOrTooLargeIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const uint16_t seg = load_code({0xCB});
  // Values past what 64 bits hold must not wrap or saturate into a watchdog
  // that never bites.
  for (const char* value : {"lots", "0", "-5", "+5", " 5", "5x", "1000000000001", "18446744073709551616",
                            "100000000000000000000"}) {
    SCOPED_TRACE(value);
    EXPECT_EXIT(
        {
          setenv("DOSRT_WATCHDOG", value, 1);
          call(seg);
        },
        ::testing::ExitedWithCode(255), "DOSRT_WATCHDOG is not a number of instructions: ");
  }
  // The bound itself is a budget like any other.
  EXPECT_EXIT(
      {
        setenv("DOSRT_WATCHDOG", "1000000000000", 1);
        call(seg);
        std::exit(dosrt::machine::watchdog_budget() == 1'000'000'000'000 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ExecuteDeathTest, TraceShowsPortsAndInterrupt21hCallsOnStandardError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const uint16_t seg = load_code({0xB0, 0x12,        // mov al, 12h
                                  0xE6, 0x41,        // out 41h, al
                                  0xBA, 0x88, 0x03,  // mov dx, 388h
                                  0xEC,              // in al, dx
                                  0xB4, 0x30,        // mov ah, 30h
                                  0xCD, 0x21,        // int 21h
                                  0xB4, 0x77,        // mov ah, 77h
                                  0xCD, 0x21,        // int 21h
                                  0xCB});
  EXPECT_EXIT(
      {
        setenv("DOSRT_TRACE", "1", 1);
        call(seg);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "out port 0041h <- 12h.*in port 0388h -> FFh.*int 21h AH=30h DOS version.*int 21h AH=77h \\(not supported");
}

}  // namespace
}  // namespace cpu_test
