// Interrupts, IRET, groups FEh/FFh and the ports.
#include "dosrt/cpu/alu.h"

namespace dosrt::cpu {

// The pushes of an interrupt wrap within the stack segment even where a
// word access would overrun it.
void Cpu::interrupt(uint8_t n) {
  const bool overrun = segment_overrun_;
  segment_overrun_ = false;
  push(flags());
  set_tf(false);
  if_ = false;
  push(sreg_[CS]);
  push(ip_);
  ip_ = uint16_t(mem_[n * 4] | (mem_[n * 4 + 1] << 8));
  set_sreg(CS, uint16_t(mem_[n * 4 + 2] | (mem_[n * 4 + 3] << 8)));
  segment_overrun_ = overrun;
}

// A fault returns to the instruction that caused it, prefixes included.
void Cpu::fault(uint8_t n) {
  ip_ = insn_ip_;
  interrupt(n);
}

void Cpu::iret() {
  ip_ = pop();
  set_sreg(CS, pop());
  set_flags(pop());
  interrupts_on();
}

void Cpu::group_fe() {
  decode_modrm();
  switch (reg_field()) {
    case 0: set_rm8(inc_dec<uint8_t>(rm8(), false)); break;
    case 1: set_rm8(inc_dec<uint8_t>(rm8(), true)); break;
    default: undefined_opcode(); break;
  }
}

void Cpu::group_ff() {
  decode_modrm();
  const int reg = reg_field();
  if ((reg == 3 || reg == 5) && rm_is_reg()) {  // a far pointer must be in memory
    undefined_opcode();
    return;
  }
  switch (reg) {
    case 0: set_rm16(inc_dec<uint16_t>(rm16(), false)); break;
    case 1: set_rm16(inc_dec<uint16_t>(rm16(), true)); break;
    case 2: {
      uint16_t target = rm16();
      push(ip_);
      ip_ = target;
      break;
    }
    case 3: {
      uint16_t off = ea_word(0), seg = ea_word(2);
      push(sreg_[CS]);
      push(ip_);
      set_sreg(CS, seg);
      ip_ = off;
      break;
    }
    case 4: ip_ = rm16(); break;
    case 5: {
      uint16_t off = ea_word(0), seg = ea_word(2);
      set_sreg(CS, seg);
      ip_ = off;
      break;
    }
    case 6:
      // PUSH SP pushes the value SP has after the push
      push(rm_is_reg() && rm_field() == SP ? uint16_t(r_[SP] - 2) : rm16());
      break;
    default: undefined_opcode(); break;
  }
}

// Without a hook no hardware answers: a read gives all ones.
uint16_t Cpu::port_in(uint16_t port, bool word) {
  const uint16_t v = hooks_.port_in ? hooks_.port_in(hooks_.context, port, word) : 0xFFFF;
  return word ? v : uint16_t(v & 0xFF);
}

void Cpu::port_out(uint16_t port, uint16_t value, bool word) {
  if (hooks_.port_out) hooks_.port_out(hooks_.context, port, word ? value : uint16_t(value & 0xFF), word);
}

}  // namespace dosrt::cpu
