// The 80186 real-mode interpreter.
//
// The CPU works on a Memory and exchanges its registers as Regs; it knows
// nothing of DOS.  Host traps (0F FF lo hi) and port accesses go to Hooks,
// so the machine decides what they mean.
//
// External interrupts are the machine's: it runs the CPU in blocks of
// instructions and, between two runs, takes an interrupt with
// take_interrupt() when interrupts_enabled() and not interrupt_shadow().
// While set_interrupt_waiting(true) is in force, an instruction that sets IF
// (STI, POPF, IRET) ends the run, so the machine takes the interrupt on time;
// a hook ends it with end_run() when a device changed what the machine must
// look at.
#pragma once
#include <cstdint>

#include "dosrt/cpu/core.h"

namespace dosrt::cpu {

struct Hooks {
  // Called at a host trap with IP already past its four bytes; regs may be
  // changed and are taken back.  Returns false to end the run.
  bool (*host_trap)(void* context, uint16_t number, base::Regs& regs) = nullptr;
  // Called on every IN: the value the port gives (the low byte for a byte
  // access).  When null, every port reads all ones.
  uint16_t (*port_in)(void* context, uint16_t port, bool word) = nullptr;
  // Called on every OUT; may be null.
  void (*port_out)(void* context, uint16_t port, uint16_t value, bool word) = nullptr;
  void* context = nullptr;
};

class Cpu : private Status, private Core {
 public:
  Cpu(base::Memory& memory, const Hooks& hooks);
  // The core points at the CPU's own status: a copy would share it.
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  void set_regs(const base::Regs& regs);
  base::Regs regs() const;

  // Executes instructions until a hook ends the run, HLT, or budget
  // instructions have run (a prefix belongs to its instruction and a repeated
  // string instruction counts as one).
  Stop run(uint64_t budget);
  // Instructions executed by this CPU so far.
  uint64_t executed() const { return executed_; }

  // ---- for hooks, while run() is under way ----
  // Instructions executed so far, the one in hand included.
  uint64_t executed_now() const {
    return executed_ + run_done_ + uint64_t(plain_at_once_ - (plain_left_ + plain_banked_));
  }
  // Ends run() after the instruction in hand, with Stop::kAttention.
  void end_run() { stop(Stop::kAttention); }

  // ---- between runs ----
  bool interrupts_enabled() const { return if_; }
  // True when the instruction just executed holds interrupts off for one
  // more (STI that set IF, MOV SS, POP SS).  An instruction that jumps back
  // to the same place can make this true once too often; it only delays an
  // interrupt by one instruction.
  bool interrupt_shadow() const { return shadow_at_ == (uint32_t(sreg_[CS]) << 16 | ip_); }
  // Takes interrupt vector n as a hardware interrupt does: flags, CS and IP
  // pushed, IF and TF cleared.
  void take_interrupt(uint8_t n) { interrupt(n); }
  // Whether an interrupt request waits for IF (see above).
  void set_interrupt_waiting(bool waiting) { interrupt_waiting_ = waiting; }

  // The 80186 wraps a word access at offset FFFFh within its segment.  The
  // 80286 in real mode raises interrupt 0Dh instead (a string instruction
  // first finishes the step that overran); this switch models that processor,
  // for checking the CPU against captures made on one.
  void set_segment_overrun(bool on) {
    segment_overrun_ = on;
  }

 private:
  friend class Core;
  Core& core() { return *this; }
  Status& status() { return *this; }

  // ---- the run loop (cpu.cpp) ----
  // Plain instructions on a local copy of the state until the budget (left,
  // counted down) is used up or an instruction calls leave_plain().
  void run_plain(uint64_t& left);
  // One instruction with what the plain loop leaves out: the code window
  // filled first, the 80286's overrun, and interrupt 1 after an instruction
  // that starts and ends with TF set.
  void careful_step();
  void step_once();
  void step_checking_overrun();
  bool step_0f();
  void undefined_opcode();

  // ---- the work that is not inlined, on the CPU's own state ----
  void execute_80186(uint8_t op);
  template <typename T> void group_mul_div();
  template <typename T> void multiply(bool is_signed, T v);
  template <typename T> bool divide(bool is_signed, T divisor);
  void imul16_into(uint16_t& dst, int16_t a, int16_t b);
  void decimal_adjust(bool subtract);
  void ascii_adjust(bool subtract);
  void aam(uint8_t base);
  void aad(uint8_t base);
  void string_op(uint8_t op);
  void string_once(uint8_t op);
  void interrupt(uint8_t n);
  void fault(uint8_t n);
  void iret();
  void enter(uint16_t size, uint8_t level);
  void group_fe();
  void group_ff();
  uint16_t port_in(uint16_t port, bool word);
  void port_out(uint16_t port, uint16_t value, bool word);

  Hooks hooks_;
  uint64_t executed_ = 0;
};

}  // namespace dosrt::cpu
