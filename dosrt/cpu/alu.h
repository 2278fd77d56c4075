// Arithmetic and logic with the flags kept as raw results: carry_ and over_
// hold a nonzero value when set, aux_ holds bit 4 of the half-carry, sign_,
// zero_ and parity_ hold the result that SF, ZF and PF are read from.
#pragma once
#include "dosrt/cpu/cpu.h"

namespace dosrt::cpu {

// The eight operations of opcodes 00h-3Dh and group 80h-83h, by their reg field.
enum AluOp { kAdd, kOr, kAdc, kSbb, kAnd, kSub, kXor, kCmp };

inline uint8_t Cpu::add8(uint8_t a, uint8_t b, unsigned c) {
  uint32_t r = uint32_t(a) + b + c;
  carry_ = r & 0x100;
  over_ = (r ^ a) & (r ^ b) & 0x80;
  aux_ = r ^ a ^ b;
  set_szp8(r);
  return uint8_t(r);
}

inline uint16_t Cpu::add16(uint16_t a, uint16_t b, unsigned c) {
  uint32_t r = uint32_t(a) + b + c;
  carry_ = r & 0x10000;
  over_ = (r ^ a) & (r ^ b) & 0x8000;
  aux_ = r ^ a ^ b;
  set_szp16(r);
  return uint16_t(r);
}

inline uint8_t Cpu::sub8(uint8_t a, uint8_t b, unsigned c) {
  uint32_t r = uint32_t(a) - b - c;
  carry_ = r & 0x100;
  over_ = (a ^ b) & (a ^ r) & 0x80;
  aux_ = r ^ a ^ b;
  set_szp8(r);
  return uint8_t(r);
}

inline uint16_t Cpu::sub16(uint16_t a, uint16_t b, unsigned c) {
  uint32_t r = uint32_t(a) - b - c;
  carry_ = r & 0x10000;
  over_ = (a ^ b) & (a ^ r) & 0x8000;
  aux_ = r ^ a ^ b;
  set_szp16(r);
  return uint16_t(r);
}

inline uint8_t Cpu::logic8(uint8_t r) {
  carry_ = over_ = aux_ = 0;
  set_szp8(r);
  return r;
}

inline uint16_t Cpu::logic16(uint16_t r) {
  carry_ = over_ = aux_ = 0;
  set_szp16(r);
  return r;
}

[[gnu::always_inline]] inline uint8_t Cpu::alu8(int op, uint8_t a, uint8_t b) {
  switch (op) {
    case kAdd: return add8(a, b, 0);
    case kOr: return logic8(a | b);
    case kAdc: return add8(a, b, cf());
    case kSbb: return sub8(a, b, cf());
    case kAnd: return logic8(a & b);
    case kSub: return sub8(a, b, 0);
    case kXor: return logic8(a ^ b);
    default: sub8(a, b, 0); return a;  // CMP
  }
}

[[gnu::always_inline]] inline uint16_t Cpu::alu16(int op, uint16_t a, uint16_t b) {
  switch (op) {
    case kAdd: return add16(a, b, 0);
    case kOr: return logic16(a | b);
    case kAdc: return add16(a, b, cf());
    case kSbb: return sub16(a, b, cf());
    case kAnd: return logic16(a & b);
    case kSub: return sub16(a, b, 0);
    case kXor: return logic16(a ^ b);
    default: sub16(a, b, 0); return a;  // CMP
  }
}

template <int kOp>
[[gnu::always_inline]] inline void Cpu::alu_rm8_reg8() {
  decode_modrm();
  uint8_t r = alu8(kOp, rm8(), modrm_reg8());
  if (kOp != kCmp) set_rm8(r);
}

template <int kOp>
[[gnu::always_inline]] inline void Cpu::alu_rm16_reg16() {
  decode_modrm();
  uint16_t r = alu16(kOp, rm16(), modrm_reg16());
  if (kOp != kCmp) set_rm16(r);
}

template <int kOp>
[[gnu::always_inline]] inline void Cpu::alu_reg8_rm8() {
  decode_modrm();
  uint8_t r = alu8(kOp, modrm_reg8(), rm8());
  if (kOp != kCmp) set_reg8(modrm_->reg, r);
}

template <int kOp>
[[gnu::always_inline]] inline void Cpu::alu_reg16_rm16() {
  decode_modrm();
  uint16_t r = alu16(kOp, modrm_reg16(), rm16());
  if (kOp != kCmp) modrm_reg16() = r;
}

template <int kOp>
[[gnu::always_inline]] inline void Cpu::alu_al_imm8() {
  uint8_t r = alu8(kOp, reg8(0), fetch8());
  if (kOp != kCmp) set_reg8(0, r);
}

template <int kOp>
[[gnu::always_inline]] inline void Cpu::alu_ax_imm16() {
  uint16_t r = alu16(kOp, r_[AX], fetch16());
  if (kOp != kCmp) r_[AX] = r;
}

// INC and DEC leave the carry as it was.
inline uint8_t Cpu::inc8(uint8_t a) {
  uint32_t c = carry_;
  uint8_t r = add8(a, 1, 0);
  carry_ = c;
  return r;
}

inline uint16_t Cpu::inc16(uint16_t a) {
  uint32_t c = carry_;
  uint16_t r = add16(a, 1, 0);
  carry_ = c;
  return r;
}

inline uint8_t Cpu::dec8(uint8_t a) {
  uint32_t c = carry_;
  uint8_t r = sub8(a, 1, 0);
  carry_ = c;
  return r;
}

inline uint16_t Cpu::dec16(uint16_t a) {
  uint32_t c = carry_;
  uint16_t r = sub16(a, 1, 0);
  carry_ = c;
  return r;
}

// The sixteen conditions of Jcc, by the low four bits of the opcode.
inline bool Cpu::condition(int cc) const {
  bool r;
  switch (cc >> 1) {
    case 0: r = of(); break;
    case 1: r = cf(); break;
    case 2: r = zf(); break;
    case 3: r = cf() || zf(); break;
    case 4: r = sf(); break;
    case 5: r = pf(); break;
    case 6: r = sf() != of(); break;
    default: r = zf() || sf() != of(); break;
  }
  return (cc & 1) ? !r : r;
}

}  // namespace dosrt::cpu
