#include "dosrt/machine/execute.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dosrt/base/fatal.h"
#include "dosrt/cpu/cpu.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/trace.h"

namespace dosrt {

namespace {

constexpr uint64_t kDefaultWatchdog = 100'000'000;
// Hours of running: past any init, and far from what a counter holds.
constexpr uint64_t kMaxWatchdog = 1'000'000'000'000;

std::string hex4(uint16_t v) {
  char s[8];
  std::snprintf(s, sizeof s, "%04X", v);
  return s;
}

std::string where(uint16_t seg, uint16_t off) { return hex4(seg) + ":" + hex4(off); }

// The flags a service may report its results in (carry above all).
constexpr uint16_t kResultFlags = kCarry | kParity | kAux | kZero | kSign | kOverflow;

// A service behind a stub answers in the caller's flags: the stub's IRET
// gives back the flags word the interrupt pushed, so the service starts from
// the status flags found there and its results go back there.  A service that
// sets no flag leaves the caller's flags as they were, whatever the code that
// reached the stub held in its own (a driver's hook chaining on with a far
// jump, say).  The caller's TF, IF and DF are never touched.
class StackedFlags {
 public:
  explicit StackedFlags(Regs& regs)
      : at_stub_(memory().read8(regs.cs, regs.ip) == kIretOpcode), ss_(regs.ss), at_(uint16_t(regs.sp + 4)) {
    if (at_stub_) regs.flags = merged(regs.flags, memory().read16(ss_, at_));
  }
  void give_back(const Regs& regs) const {
    if (at_stub_) memory().write16(ss_, at_, merged(memory().read16(ss_, at_), regs.flags));
  }

 private:
  static uint16_t merged(uint16_t word, uint16_t results) {
    return uint16_t((word & ~kResultFlags) | (results & kResultFlags));
  }
  bool at_stub_;
  uint16_t ss_, at_;
};

// Host traps reached by guest code: the return trap ends the run, every other
// number calls its service.
bool on_host_trap(void*, uint16_t number, Regs& regs) {
  if (number == kTrapReturn) return false;
  HostService service = host_service(number);
  if (!service)
    fatal("unknown host trap " + hex4(number) + "h at " + where(regs.cs, uint16_t(regs.ip - 4)));
  const StackedFlags flags(regs);
  service(regs);
  flags.give_back(regs);
  return true;
}

void on_port(void*, bool out, uint16_t port, uint16_t value, bool word) {
  if (!trace_enabled()) return;
  if (out)
    trace("out port %04Xh <- %0*Xh", port, word ? 4 : 2, value);
  else
    trace("in port %04Xh -> %0*Xh (no device)", port, word ? 4 : 2, value);
}

void push(Regs& regs, uint16_t v) {
  regs.sp = uint16_t(regs.sp - 2);
  memory().write16(regs.ss, regs.sp, v);
}

// Runs the CPU from regs until the return trap; what describes the run for a
// fatal message.
void run_until_return(Regs& regs, const std::string& what) {
  const FarPtr stub = runtime_stub(kTrapReturn);
  write_host_stub(stub, kTrapReturn);
  cpu::Cpu cpu(memory(), cpu::Hooks{on_host_trap, on_port, nullptr});
  cpu.set_regs(regs);
  const uint64_t budget = watchdog_budget();
  switch (cpu.run(budget)) {
    case cpu::Stop::kHostTrap:
      regs = cpu.regs();
      return;
    case cpu::Stop::kHalt: {
      Regs at = cpu.regs();
      fatal("HLT at " + where(at.cs, uint16_t(at.ip - 1)) + ": the processor stopped during the " + what);
    }
    case cpu::Stop::kBudget:
      break;
  }
  fatal("watchdog: " + std::to_string(budget) + " instructions without returning from the " + what);
}

}  // namespace

uint64_t watchdog_budget() {
  static const uint64_t budget = [] {
    const char* s = std::getenv("DOSRT_WATCHDOG");
    if (!s || !*s) return kDefaultWatchdog;
    // Digits only, and no more of them than the bound has: a value too
    // large to hold must never turn into a watchdog that does not bite.
    uint64_t n = 0;
    const char* p = s;
    for (; *p >= '0' && *p <= '9' && n <= kMaxWatchdog; ++p) n = n * 10 + uint64_t(*p - '0');
    if (*p || n == 0 || n > kMaxWatchdog)
      fatal(std::string("DOSRT_WATCHDOG is not a number of instructions: ") + s + " (give a whole number from 1 to " +
            std::to_string(kMaxWatchdog) + ")");
    return n;
  }();
  return budget;
}

void far_call(FarPtr target, Regs& regs) {
  const FarPtr back = runtime_stub(kTrapReturn);
  push(regs, back.seg);
  push(regs, back.off);
  regs.cs = target.seg;
  regs.ip = target.off;
  run_until_return(regs, "far call to " + where(target.seg, target.off));
}

void run_interrupt_handler(FarPtr target, Regs& regs) {
  const FarPtr back = runtime_stub(kTrapReturn);
  push(regs, regs.flags);
  push(regs, back.seg);
  push(regs, back.off);
  regs.flags = uint16_t(regs.flags & ~(kTrap | kInterrupt));
  regs.cs = target.seg;
  regs.ip = target.off;
  run_until_return(regs, "interrupt handler at " + where(target.seg, target.off));
}

}  // namespace dosrt
