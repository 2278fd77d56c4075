#include "dosrt/machine/execute.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dosrt/base/fatal.h"
#include "dosrt/cpu/cpu.h"
#include "dosrt/devices/board.h"
#include "dosrt/devices/clock.h"
#include "dosrt/host/host_env.h"
#include "dosrt/host/input_wait.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/trace.h"

namespace dosrt::machine {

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
constexpr uint16_t kResultFlags =
    base::kCarry | base::kParity | base::kAux | base::kZero | base::kSign | base::kOverflow;

// A service behind a stub answers in the caller's flags: the stub's IRET
// gives back the flags word the interrupt pushed, so the service starts from
// the status flags found there and its results go back there.  A service that
// sets no flag leaves the caller's flags as they were, whatever the code that
// reached the stub held in its own (a driver's hook chaining on with a far
// jump, say).  The caller's TF, IF and DF are never touched.
class StackedFlags {
 public:
  explicit StackedFlags(base::Regs& regs)
      : at_stub_(base::memory().read8(regs.cs, regs.ip) == kIretOpcode), ss_(regs.ss), at_(uint16_t(regs.sp + 4)) {
    if (at_stub_) regs.flags = merged(regs.flags, base::memory().read16(ss_, at_));
  }
  void give_back(const base::Regs& regs) const {
    if (at_stub_) base::memory().write16(ss_, at_, merged(base::memory().read16(ss_, at_), regs.flags));
  }

 private:
  static uint16_t merged(uint16_t word, uint16_t results) {
    return uint16_t((word & ~kResultFlags) | (results & kResultFlags));
  }
  bool at_stub_;
  uint16_t ss_, at_;
};

// One run of guest code started from host code: the CPU, and where its
// instructions stand on the board's time.  Time is the board's time at the
// run's first instruction plus the instructions executed; a nested run (a
// service that calls guest code) moves the board's time on, and the run takes
// that time as its own when the service returns.
struct GuestRun {
  cpu::Cpu* cpu = nullptr;
  devices::Time start = 0;

  devices::Time time() const { return start + cpu->executed_now(); }
  devices::Time time_between_runs() const { return start + cpu->executed(); }
  // The board's time, brought up to the instruction in hand.
  void sync() { devices::board().advance_to(time()); }
  void rebase() { start = devices::board().now() - cpu->executed_now(); }
  // Ends the block in hand when a chip changed what the loop must look at.
  void look_again() {
    if (devices::board().take_attention()) cpu->end_run();
  }
};

// Runs started by host code that are going on, and whether a service asked
// the innermost one to end.
int g_runs = 0;
bool g_end_asked = false;

// Counts a run in and out.
// A call into x86 code; the outermost one bounds the host's waits for
// standard input by the time the watchdog stands for.
struct RunScope {
  RunScope() {
    if (g_runs++ == 0)
      host::set_input_wait_bound(int64_t(watchdog_budget() * 1000 / std::max<uint64_t>(devices::configured_rate(), 1)));
  }
  ~RunScope() {
    if (--g_runs == 0) host::set_input_wait_bound(-1);
  }
};

// Host traps reached by guest code: the return trap ends the run, every other
// number calls its service, which may ask the run to end.
bool on_host_trap(void* context, uint16_t number, base::Regs& regs) {
  if (number == kTrapReturn) return false;
  HostService service = host_service(number);
  if (!service) base::fatal("unknown host trap " + hex4(number) + "h at " + where(regs.cs, uint16_t(regs.ip - 4)));
  auto& run = *static_cast<GuestRun*>(context);
  run.sync();
  const StackedFlags flags(regs);
  service(regs);
  flags.give_back(regs);
  run.rebase();
  run.look_again();
  return !g_end_asked;
}

void trace_port(bool out, uint16_t port, uint16_t value, bool word) {
  const devices::Device* chip = devices::board().device_at(port);
  trace("%s port %04Xh %s %0*Xh (%s)", out ? "out" : "in", port, out ? "<-" : "->", word ? 4 : 2, value,
        chip ? chip->name() : "no device");
}

uint16_t on_port_in(void* context, uint16_t port, bool word) {
  auto& run = *static_cast<GuestRun*>(context);
  run.sync();
  devices::Board& board = devices::board();
  const uint16_t value = word ? board.read_word(port) : board.read(port);
  if (trace_enabled()) trace_port(false, port, value, word);
  run.look_again();
  return value;
}

void on_port_out(void* context, uint16_t port, uint16_t value, bool word) {
  auto& run = *static_cast<GuestRun*>(context);
  run.sync();
  devices::Board& board = devices::board();
  if (word) board.write_word(port, value);
  else board.write(port, uint8_t(value));
  if (trace_enabled()) trace_port(true, port, value, word);
  run.look_again();
}

void push(base::Regs& regs, uint16_t v) {
  regs.sp = uint16_t(regs.sp - 2);
  base::memory().write16(regs.ss, regs.sp, v);
}

[[noreturn]] void watchdog_stop(const std::string& what) {
  base::fatal("watchdog: " + std::to_string(watchdog_budget()) + " instructions without returning from the " + what);
}

// HLT: the processor waits for an interrupt.  Time jumps to the next
// wake-up of a chip until the controller requests one; with IF clear, every
// line masked or no chip to wake, none can come and the call ends.  Time
// spent waiting counts against the watchdog like instructions.
void wait_for_interrupt(GuestRun& run, uint64_t& left, const std::string& what) {
  devices::Board& board = devices::board();
  const base::Regs at = run.cpu->regs();
  const auto no_interrupt = [&](const char* why) {
    base::fatal("HLT at " + where(at.cs, uint16_t(at.ip - 1)) + " with " + why +
                ": no interrupt can end it; the processor stopped during the " + what);
  };
  if (!run.cpu->interrupts_enabled()) no_interrupt("interrupts disabled");
  while (!board.requesting()) {
    if (!board.any_unmasked()) no_interrupt("every interrupt masked");
    const devices::Time next = board.next_wake();
    if (next == devices::kNever) no_interrupt("no device to interrupt");
    const devices::Time now = run.time_between_runs();
    const uint64_t wait = next > now ? next - now : 0;
    if (wait > left) watchdog_stop(what);
    left -= wait;
    run.start += wait;
    board.advance_to(next);
  }
}

// Runs the CPU from regs until the return trap, or until a service asks the
// run to end (then SS:SP go back to `stack`); what describes the run for a
// fatal message.  The CPU runs in blocks that end where the next chip wakes,
// and between two blocks the machine takes a requested interrupt.
void run_until_return(base::Regs& regs, base::FarPtr stack, const std::string& what) {
  const base::FarPtr stub = runtime_stub(kTrapReturn);
  write_host_stub(stub, kTrapReturn);
  GuestRun run;
  cpu::Cpu cpu(base::memory(), cpu::Hooks{on_host_trap, on_port_in, on_port_out, &run});
  run.cpu = &cpu;
  devices::Board& board = devices::board();
  run.start = board.now();
  cpu.set_regs(regs);
  uint64_t left = watchdog_budget();
  const RunScope scope;
  for (;;) {
    board.take_attention();
    const bool request = board.requesting() && cpu.interrupts_enabled();
    if (request && !cpu.interrupt_shadow()) {
      const uint8_t vector = board.acknowledge();
      trace("interrupt request: int %02Xh", vector);
      cpu.take_interrupt(vector);
    }
    const devices::Time now = run.time_between_runs();
    const devices::Time next = board.next_wake();
    uint64_t block = next > now ? next - now : 1;
    if (request && cpu.interrupt_shadow()) block = 1;
    if (left == 0) watchdog_stop(what);
    block = std::min(block, left);
    cpu.set_interrupt_waiting(board.requesting());
    const uint64_t before = cpu.executed();
    const cpu::Stop stop = cpu.run(block);
    left -= cpu.executed() - before;
    board.advance_to(run.time_between_runs());
    switch (stop) {
      case cpu::Stop::kHostTrap:
        regs = cpu.regs();
        if (g_end_asked) {
          g_end_asked = false;
          regs.ss = stack.seg;
          regs.sp = stack.off;
        }
        return;
      case cpu::Stop::kHalt:
        wait_for_interrupt(run, left, what);
        break;
      case cpu::Stop::kBudget:
      case cpu::Stop::kAttention:
        break;
    }
  }
}

}  // namespace

uint64_t watchdog_budget() {
  static const uint64_t budget = [] {
    const char* s = host::host_setting("DOSRT_WATCHDOG");
    if (!s) return kDefaultWatchdog;
    // A value too large to hold must never turn into a watchdog that does
    // not bite.
    const auto n = host::whole_number(s, kMaxWatchdog);
    if (!n || *n == 0)
      base::fatal(std::string("DOSRT_WATCHDOG is not a number of instructions: ") + s +
                  " (give a whole number from 1 to " + std::to_string(kMaxWatchdog) + ")");
    return *n;
  }();
  return budget;
}

bool end_current_run() {
  if (g_runs == 0) return false;
  g_end_asked = true;
  return true;
}

void far_call(base::FarPtr target, base::Regs& regs) {
  const base::FarPtr stack{regs.sp, regs.ss};
  const base::FarPtr back = runtime_stub(kTrapReturn);
  push(regs, back.seg);
  push(regs, back.off);
  regs.cs = target.seg;
  regs.ip = target.off;
  run_until_return(regs, stack, "far call to " + where(target.seg, target.off));
}

void run_interrupt_handler(base::FarPtr target, base::Regs& regs) {
  const base::FarPtr stack{regs.sp, regs.ss};
  const base::FarPtr back = runtime_stub(kTrapReturn);
  push(regs, regs.flags);
  push(regs, back.seg);
  push(regs, back.off);
  regs.flags = uint16_t(regs.flags & ~(base::kTrap | base::kInterrupt));
  regs.cs = target.seg;
  regs.ip = target.off;
  run_until_return(regs, stack, "interrupt handler at " + where(target.seg, target.off));
}

}  // namespace dosrt::machine
