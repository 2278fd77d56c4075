// Construction, the run loop and the decoder's main switch.
#include "dosrt/cpu/cpu.h"

#include "dosrt/cpu/alu.h"
#include "dosrt/cpu/shifts.h"

namespace dosrt::cpu {

namespace {
// A run of prefixes longer than this cannot be one instruction; the CPU treats
// it as a run that never ends, so the budget still stops it.
constexpr int kMaxPrefixes = 0x10000;
}  // namespace

uint8_t Core::code_window_[0x10000];

Cpu::Cpu(base::Memory& memory, const Hooks& hooks) : Core(memory.raw(), this), hooks_(hooks) {}

void Cpu::set_regs(const base::Regs& g) {
  r_[AX] = g.ax; r_[CX] = g.cx; r_[DX] = g.dx; r_[BX] = g.bx;
  r_[SP] = g.sp; r_[BP] = g.bp; r_[SI] = g.si; r_[DI] = g.di;
  r_[kZeroReg] = 0;
  set_sreg(ES, g.es); set_sreg(CS, g.cs); set_sreg(SS, g.ss); set_sreg(DS, g.ds);
  ip_ = g.ip;
  set_flags(g.flags);
}

base::Regs Cpu::regs() const {
  base::Regs g;
  g.ax = r_[AX]; g.cx = r_[CX]; g.dx = r_[DX]; g.bx = r_[BX];
  g.sp = r_[SP]; g.bp = r_[BP]; g.si = r_[SI]; g.di = r_[DI];
  g.es = sreg_[ES]; g.cs = sreg_[CS]; g.ss = sreg_[SS]; g.ds = sreg_[DS];
  g.ip = ip_;
  g.flags = flags();
  return g;
}

void Cpu::undefined_opcode() { fault(6); }

// The work on home sees the instruction's start and prefixes too.
template <typename F>
void Core::on_home(Cpu& home, uint16_t start, F f) {
  Core& h = home.core();
  h.take_state(*this);
  h.insn_ip_ = start;
  h.seg_override_ = seg_override_;
  h.rep_ = rep_;
  f();
  take_state(h);
}

template <bool kPrefixes>
inline void Core::step(Cpu& home) {
  const uint16_t start = ip_;  // kept for the work on home only
  if constexpr (kPrefixes) {
    seg_override_ = kNoOverride;
    rep_ = 0;
  }
  [[maybe_unused]] int prefixes = 0;
  uint8_t op = fetch8();

dispatch:
  switch (op) {
    // Prefixes: each one reads the next byte of the same instruction.
    case 0x26: case 0x2E: case 0x36: case 0x3E: case 0xF0: case 0xF2: case 0xF3:
      if constexpr (!kPrefixes) {
        // The step that reads prefixes takes the instruction from its start.
        ip_ = start;
        on_home(home, start, [&] { home.step_once(); });
        return;
      }
      if (prefixes == kMaxPrefixes) {
        stop(Stop::kBudget);
        return;
      }
      ++prefixes;
      if (op == 0xF2 || op == 0xF3) rep_ = op;
      else if (op != 0xF0) seg_override_ = uint8_t((op >> 3) & 3);  // LOCK has nothing to lock here
      if (status_->code_wraps_) [[unlikely]] fill_code_window();
      op = fetch8();
      goto dispatch;

    // ALU r/m and reg, accumulator and immediate: ADD OR ADC SBB AND SUB XOR CMP
    case 0x00: alu_rm_reg<kAdd, uint8_t>(); break; case 0x01: alu_rm_reg<kAdd, uint16_t>(); break;
    case 0x02: alu_reg_rm<kAdd, uint8_t>(); break; case 0x03: alu_reg_rm<kAdd, uint16_t>(); break;
    case 0x04: alu_acc_imm<kAdd, uint8_t>(); break; case 0x05: alu_acc_imm<kAdd, uint16_t>(); break;
    case 0x08: alu_rm_reg<kOr, uint8_t>(); break; case 0x09: alu_rm_reg<kOr, uint16_t>(); break;
    case 0x0A: alu_reg_rm<kOr, uint8_t>(); break; case 0x0B: alu_reg_rm<kOr, uint16_t>(); break;
    case 0x0C: alu_acc_imm<kOr, uint8_t>(); break; case 0x0D: alu_acc_imm<kOr, uint16_t>(); break;
    case 0x10: alu_rm_reg<kAdc, uint8_t>(); break; case 0x11: alu_rm_reg<kAdc, uint16_t>(); break;
    case 0x12: alu_reg_rm<kAdc, uint8_t>(); break; case 0x13: alu_reg_rm<kAdc, uint16_t>(); break;
    case 0x14: alu_acc_imm<kAdc, uint8_t>(); break; case 0x15: alu_acc_imm<kAdc, uint16_t>(); break;
    case 0x18: alu_rm_reg<kSbb, uint8_t>(); break; case 0x19: alu_rm_reg<kSbb, uint16_t>(); break;
    case 0x1A: alu_reg_rm<kSbb, uint8_t>(); break; case 0x1B: alu_reg_rm<kSbb, uint16_t>(); break;
    case 0x1C: alu_acc_imm<kSbb, uint8_t>(); break; case 0x1D: alu_acc_imm<kSbb, uint16_t>(); break;
    case 0x20: alu_rm_reg<kAnd, uint8_t>(); break; case 0x21: alu_rm_reg<kAnd, uint16_t>(); break;
    case 0x22: alu_reg_rm<kAnd, uint8_t>(); break; case 0x23: alu_reg_rm<kAnd, uint16_t>(); break;
    case 0x24: alu_acc_imm<kAnd, uint8_t>(); break; case 0x25: alu_acc_imm<kAnd, uint16_t>(); break;
    case 0x28: alu_rm_reg<kSub, uint8_t>(); break; case 0x29: alu_rm_reg<kSub, uint16_t>(); break;
    case 0x2A: alu_reg_rm<kSub, uint8_t>(); break; case 0x2B: alu_reg_rm<kSub, uint16_t>(); break;
    case 0x2C: alu_acc_imm<kSub, uint8_t>(); break; case 0x2D: alu_acc_imm<kSub, uint16_t>(); break;
    case 0x30: alu_rm_reg<kXor, uint8_t>(); break; case 0x31: alu_rm_reg<kXor, uint16_t>(); break;
    case 0x32: alu_reg_rm<kXor, uint8_t>(); break; case 0x33: alu_reg_rm<kXor, uint16_t>(); break;
    case 0x34: alu_acc_imm<kXor, uint8_t>(); break; case 0x35: alu_acc_imm<kXor, uint16_t>(); break;
    case 0x38: alu_rm_reg<kCmp, uint8_t>(); break; case 0x39: alu_rm_reg<kCmp, uint16_t>(); break;
    case 0x3A: alu_reg_rm<kCmp, uint8_t>(); break; case 0x3B: alu_reg_rm<kCmp, uint16_t>(); break;
    case 0x3C: alu_acc_imm<kCmp, uint8_t>(); break; case 0x3D: alu_acc_imm<kCmp, uint16_t>(); break;

    case 0x06: case 0x0E: case 0x16: case 0x1E: push(sreg_[(op >> 3) & 3]); break;
    case 0x07: case 0x1F: set_sreg((op >> 3) & 3, pop()); break;
    case 0x17: set_sreg(SS, pop()); hold_interrupts(); break;
    case 0x0F:
      on_home(home, start, [&] {
        if (!home.step_0f()) home.undefined_opcode();
      });
      break;

    case 0x27: on_home(home, start, [&] { home.decimal_adjust(false); }); break;
    case 0x2F: on_home(home, start, [&] { home.decimal_adjust(true); }); break;
    case 0x37: on_home(home, start, [&] { home.ascii_adjust(false); }); break;
    case 0x3F: on_home(home, start, [&] { home.ascii_adjust(true); }); break;

    case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
      r_[op & 7] = inc_dec<uint16_t>(r_[op & 7], false);
      break;
    case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C: case 0x4D: case 0x4E: case 0x4F:
      r_[op & 7] = inc_dec<uint16_t>(r_[op & 7], true);
      break;
    case 0x50: case 0x51: case 0x52: case 0x53: case 0x55: case 0x56: case 0x57:
      push(r_[op & 7]);
      break;
    case 0x54:  // PUSH SP pushes the value SP has after the push
      push(uint16_t(r_[SP] - 2));
      break;
    case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F:
      r_[op & 7] = pop();
      break;

    case 0x60: case 0x61: case 0x62: case 0x68: case 0x69: case 0x6A: case 0x6B:
    case 0x6C: case 0x6D: case 0x6E: case 0x6F: case 0xC0: case 0xC1: case 0xC8: case 0xC9:
      on_home(home, start, [&] { home.execute_80186(op); });
      break;

    // Jcc, one case each, so that every condition is tested straight
    case 0x70: jump_short_if(condition(0x0)); break; case 0x71: jump_short_if(condition(0x1)); break;
    case 0x72: jump_short_if(condition(0x2)); break; case 0x73: jump_short_if(condition(0x3)); break;
    case 0x74: jump_short_if(condition(0x4)); break; case 0x75: jump_short_if(condition(0x5)); break;
    case 0x76: jump_short_if(condition(0x6)); break; case 0x77: jump_short_if(condition(0x7)); break;
    case 0x78: jump_short_if(condition(0x8)); break; case 0x79: jump_short_if(condition(0x9)); break;
    case 0x7A: jump_short_if(condition(0xA)); break; case 0x7B: jump_short_if(condition(0xB)); break;
    case 0x7C: jump_short_if(condition(0xC)); break; case 0x7D: jump_short_if(condition(0xD)); break;
    case 0x7E: jump_short_if(condition(0xE)); break; case 0x7F: jump_short_if(condition(0xF)); break;

    case 0x80: case 0x82: {
      decode_modrm();
      const int operation = reg_field();
      uint8_t r = alu<uint8_t>(operation, rm8(), fetch8());
      if (operation != kCmp) set_rm8(r);
      break;
    }
    case 0x81: decode_modrm(); group_alu_imm16(fetch16()); break;
    case 0x83: decode_modrm(); group_alu_imm16(uint16_t(int8_t(fetch8()))); break;
    case 0x84: decode_modrm(); logic<uint8_t>(uint8_t(rm8() & modrm_reg8())); break;
    case 0x85: decode_modrm(); logic<uint16_t>(uint16_t(rm16() & modrm_reg16())); break;
    case 0x86: {
      decode_modrm();
      uint8_t a = rm8();
      set_rm8(modrm_reg8());
      set_reg8(reg_field(), a);
      break;
    }
    case 0x87: {
      decode_modrm();
      uint16_t a = rm16();
      set_rm16(modrm_reg16());
      modrm_reg16() = a;
      break;
    }
    case 0x88: decode_modrm(); set_rm8(modrm_reg8()); break;
    case 0x89: decode_modrm(); set_rm16(modrm_reg16()); break;
    case 0x8A: decode_modrm(); set_reg8(reg_field(), rm8()); break;
    case 0x8B: decode_modrm(); modrm_reg16() = rm16(); break;
    case 0x8C: decode_modrm(); set_rm16(sreg_[reg_field() & 3]); break;
    case 0x8D:
      decode_modrm();
      if (rm_is_reg()) on_home(home, start, [&] { home.undefined_opcode(); });
      else modrm_reg16() = ea_off_;
      break;
    case 0x8E:
      decode_modrm();
      set_sreg(reg_field() & 3, rm16());
      if ((reg_field() & 3) == SS) hold_interrupts();
      break;
    case 0x8F: {
      decode_modrm();
      uint16_t v = pop();
      set_rm16(v);
      break;
    }

    case 0x90: break;
    case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: {
      uint16_t a = r_[AX];
      r_[AX] = r_[op & 7];
      r_[op & 7] = a;
      break;
    }
    case 0x98: r_[AX] = uint16_t(int8_t(reg8(0))); break;
    case 0x99: r_[DX] = (r_[AX] & 0x8000) ? 0xFFFF : 0; break;
    case 0x9A: {
      uint16_t off = fetch16(), seg = fetch16();
      push(sreg_[CS]);
      push(ip_);
      set_sreg(CS, seg);
      ip_ = off;
      break;
    }
    case 0x9B: break;  // WAIT: there is no coprocessor to wait for
    case 0x9C: push(flags()); break;
    case 0x9D: set_flags(pop()); interrupts_on(); break;
    case 0x9E: set_flags(uint16_t((flags() & 0xFF00) | reg8(4))); break;
    case 0x9F: set_reg8(4, uint8_t(flags())); break;

    case 0xA0: set_reg8(0, mem8(data_seg(), fetch16())); break;
    case 0xA1: r_[AX] = mem16(data_seg(), fetch16()); break;
    case 0xA2: put8(data_seg(), fetch16(), reg8(0)); break;
    case 0xA3: put16(data_seg(), fetch16(), r_[AX]); break;
    case 0xA4: case 0xA5: case 0xA6: case 0xA7: case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF:
      on_home(home, start, [&] { home.string_op(op); });
      break;
    case 0xA8: logic<uint8_t>(uint8_t(reg8(0) & fetch8())); break;
    case 0xA9: logic<uint16_t>(uint16_t(r_[AX] & fetch16())); break;

    case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
      set_reg8(op & 7, fetch8());
      break;
    case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
      r_[op & 7] = fetch16();
      break;

    case 0xC2: {
      uint16_t n = fetch16();
      ip_ = pop();
      r_[SP] = uint16_t(r_[SP] + n);
      break;
    }
    case 0xC3: ip_ = pop(); break;
    case 0xC4: case 0xC5:  // LES, LDS
      decode_modrm();
      if (rm_is_reg()) {
        on_home(home, start, [&] { home.undefined_opcode(); });
        break;
      }
      modrm_reg16() = ea_word(0);
      set_sreg(op == 0xC4 ? ES : DS, ea_word(2));
      break;
    case 0xC6: decode_modrm(); set_rm8(fetch8()); break;
    case 0xC7: decode_modrm(); set_rm16(fetch16()); break;
    case 0xCA: case 0xCB: {
      uint16_t n = op == 0xCA ? fetch16() : 0;
      ip_ = pop();
      set_sreg(CS, pop());
      r_[SP] = uint16_t(r_[SP] + n);
      break;
    }
    case 0xCC: on_home(home, start, [&] { home.interrupt(3); }); break;
    case 0xCD: {
      const uint8_t n = fetch8();
      on_home(home, start, [&] { home.interrupt(n); });
      break;
    }
    case 0xCE:
      if (of()) on_home(home, start, [&] { home.interrupt(4); });
      break;
    case 0xCF: on_home(home, start, [&] { home.iret(); }); break;

    case 0xD0: decode_modrm(); set_rm8(shift<uint8_t>(reg_field(), rm8(), 1)); break;
    case 0xD1: decode_modrm(); set_rm16(shift<uint16_t>(reg_field(), rm16(), 1)); break;
    case 0xD2: decode_modrm(); set_rm8(shift<uint8_t>(reg_field(), rm8(), reg8(1) & 0x1F)); break;
    case 0xD3: decode_modrm(); set_rm16(shift<uint16_t>(reg_field(), rm16(), reg8(1) & 0x1F)); break;
    case 0xD4: on_home(home, start, [&] { home.aam(home.fetch8()); }); break;
    case 0xD5: on_home(home, start, [&] { home.aad(home.fetch8()); }); break;
    case 0xD7: set_reg8(0, mem8(data_seg(), uint16_t(r_[BX] + reg8(0)))); break;
    case 0xD8: case 0xD9: case 0xDA: case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF:
      decode_modrm();  // coprocessor escape: no coprocessor, nothing happens
      break;

    case 0xE0: case 0xE1: case 0xE2:  // LOOPNZ LOOPZ LOOP
      r_[CX] = uint16_t(r_[CX] - 1);
      jump_short_if(r_[CX] != 0 && (op == 0xE2 || zf() == (op == 0xE1)));
      break;
    case 0xE3: jump_short_if(r_[CX] == 0); break;
    case 0xE4: on_home(home, start, [&] { home.set_reg8(0, uint8_t(home.port_in(home.fetch8(), false))); }); break;
    case 0xE5: on_home(home, start, [&] { home.r_[AX] = home.port_in(home.fetch8(), true); }); break;
    case 0xE6: on_home(home, start, [&] { home.port_out(home.fetch8(), home.reg8(0), false); }); break;
    case 0xE7: on_home(home, start, [&] { home.port_out(home.fetch8(), home.r_[AX], true); }); break;
    case 0xE8: {
      uint16_t d = fetch16();
      push(ip_);
      ip_ = uint16_t(ip_ + d);
      break;
    }
    case 0xE9: {
      uint16_t d = fetch16();
      ip_ = uint16_t(ip_ + d);
      break;
    }
    case 0xEA: {
      uint16_t off = fetch16(), seg = fetch16();
      ip_ = off;
      set_sreg(CS, seg);
      break;
    }
    case 0xEB: jump_short_if(true); break;
    case 0xEC: on_home(home, start, [&] { home.set_reg8(0, uint8_t(home.port_in(home.r_[DX], false))); }); break;
    case 0xED: on_home(home, start, [&] { home.r_[AX] = home.port_in(home.r_[DX], true); }); break;
    case 0xEE: on_home(home, start, [&] { home.port_out(home.r_[DX], home.reg8(0), false); }); break;
    case 0xEF: on_home(home, start, [&] { home.port_out(home.r_[DX], home.r_[AX], true); }); break;

    case 0xF4:
      stop(Stop::kHalt);
      return;
    case 0xF5: set_cf(!cf()); break;
    case 0xF6: on_home(home, start, [&] { home.group_mul_div<uint8_t>(); }); break;
    case 0xF7: on_home(home, start, [&] { home.group_mul_div<uint16_t>(); }); break;
    case 0xF8: set_cf(false); break;
    case 0xF9: set_cf(true); break;
    case 0xFA: status_->if_ = false; break;
    case 0xFB:
      if (!status_->if_) {
        status_->if_ = true;
        hold_interrupts();
        interrupts_on();
      }
      break;
    case 0xFC: status_->df_ = false; break;
    case 0xFD: status_->df_ = true; break;
    case 0xFE: on_home(home, start, [&] { home.group_fe(); }); break;
    case 0xFF: on_home(home, start, [&] { home.group_ff(); }); break;

    default:  // 63h-67h, D6h, F1h
      on_home(home, start, [&] { home.undefined_opcode(); });
      break;
  }
}

// One instruction on a local copy of the state.
void Cpu::step_once() {
  Core local = core();
  local.step<true>(*this);
  core().take_state(local);
}

// One instruction with the 80286's segment overrun: an instruction that
// overruns leaves the registers as they were and raises interrupt 0Dh.
void Cpu::step_checking_overrun() {
  const Core saved_core = core();
  const Status saved_status = status();
  try {
    step_once();
  } catch (const SegmentOverrun&) {
    core() = saved_core;
    status() = saved_status;
    insn_ip_ = ip_;
    overrun_pending_ = true;
  }
  in_string_ = false;
  if (overrun_pending_) {
    overrun_pending_ = false;
    fault(13);
  }
}

void Cpu::careful_step() {
  plain_at_once_ = 1;  // for executed_now(): this one instruction
  plain_left_ = plain_banked_ = 0;
  const bool single_step = tf_;
  if (code_wraps_) fill_code_window();
  if (segment_overrun_) step_checking_overrun();
  else step_once();
  if (!stop_ && single_step && tf_) interrupt(1);
}

void Cpu::run_plain(uint64_t& left) {
  constexpr uint64_t kMostAtOnce = uint64_t(INT64_MAX);
  Core local = core();
  // No prefix is in force in the plain step; it never changes these.
  local.seg_override_ = kNoOverride;
  local.rep_ = 0;
  const int64_t at_once = int64_t(left < kMostAtOnce ? left : kMostAtOnce);
  plain_at_once_ = at_once;
  local.plain_left_ = at_once;
  local.plain_banked_ = 0;
  // The count is tested at the top, so that each instruction's case goes
  // straight back to it (see dosrt/CMakeLists.txt).
  while (local.plain_left_ > 0) {
    --local.plain_left_;
    local.step<false>(*this);
  }
  core().take_state(local);
  // Taken from the member, so that no host register holds the block's size
  // through the loop.
  left -= uint64_t(plain_at_once_ - (local.plain_left_ + local.plain_banked_));
}

Stop Cpu::run(uint64_t budget) {
  stop_ = false;
  shadow_at_ = kNoShadow;
  uint64_t left = budget;
  while (left != 0 && !stop_) {
    run_done_ = budget - left;
    if (careful()) {
      --left;
      careful_step();
    } else {
      run_plain(left);
    }
  }
  executed_ += budget - left;
  return stop_ ? stop_reason_ : Stop::kBudget;
}

// 0F FF lo hi is a host trap; 0F followed by anything else is undefined.
bool Cpu::step_0f() {
  if (mem8(CS, ip_) != 0xFF || !hooks_.host_trap) return false;
  uint16_t number = mem16(CS, uint16_t(ip_ + 1));
  ip_ = uint16_t(ip_ + 3);
  base::Regs g = regs();
  bool go_on = hooks_.host_trap(hooks_.context, number, g);
  set_regs(g);
  if (!go_on) stop(Stop::kHostTrap);
  return true;
}

}  // namespace dosrt::cpu
