// Arithmetic and logic with the flags kept as raw results: carries_ holds the
// carries that CF, OF and AF are read from, result_ the result that SF, ZF
// and PF are read from.  Every
// operation comes in the two widths, T = uint8_t and T = uint16_t.
#pragma once
#include <type_traits>

#include "dosrt/cpu/cpu.h"

namespace dosrt::cpu {

// The eight operations of opcodes 00h-3Dh and group 80h-83h, by their reg field.
enum AluOp { kAdd, kOr, kAdc, kSbb, kAnd, kSub, kXor, kCmp };

template <typename T>
inline constexpr uint32_t kSignBit = 1u << (8 * sizeof(T) - 1);

template <typename T>
[[gnu::always_inline]] inline void Core::set_szp(uint32_t r) {
  result_ = uint16_t(std::make_signed_t<T>(T(r)));
}

// Bit n of a ^ b ^ r is the carry (or borrow) into bit n of r = a + b or
// a - b.  A word's carries are where carries_ keeps them; a byte's move up by
// eight, all but the carry into bit 4.
template <typename T>
[[gnu::always_inline]] inline uint32_t Core::carries(uint32_t a_xor_b_xor_r) {
  if constexpr (sizeof(T) == 1) return (a_xor_b_xor_r << 8) | (a_xor_b_xor_r & 0x10);
  else return a_xor_b_xor_r;
}

template <typename T>
[[gnu::always_inline]] inline T Core::add(T a, T b, unsigned c) {
  uint32_t r = uint32_t(a) + b + c;
  carries_ = carries<T>(r ^ a ^ b);
  set_szp<T>(r);
  return T(r);
}

template <typename T>
[[gnu::always_inline]] inline T Core::sub(T a, T b, unsigned c) {
  uint32_t r = uint32_t(a) - b - c;
  carries_ = carries<T>(r ^ a ^ b);
  set_szp<T>(r);
  return T(r);
}

template <typename T>
[[gnu::always_inline]] inline T Core::logic(T r) {
  carries_ = 0;
  set_szp<T>(r);
  return r;
}

template <typename T>
[[gnu::always_inline]] inline T Core::alu(int op, T a, T b) {
  switch (op) {
    case kAdd: return add<T>(a, b, 0);
    case kOr: return logic<T>(T(a | b));
    case kAdc: return add<T>(a, b, cf());
    case kSbb: return sub<T>(a, b, cf());
    case kAnd: return logic<T>(T(a & b));
    case kSub: return sub<T>(a, b, 0);
    case kXor: return logic<T>(T(a ^ b));
    default: sub<T>(a, b, 0); return a;  // CMP
  }
}

// INC and DEC: they leave the carry as it was.
template <typename T>
[[gnu::always_inline]] inline T Core::inc_dec(T a, bool decrement) {
  const uint32_t before = carries_;
  T r = decrement ? sub<T>(a, 1, 0) : add<T>(a, 1, 0);
  set_cf_from(before);
  return r;
}

template <typename T>
[[gnu::always_inline]] inline T Core::rm() const {
  if constexpr (sizeof(T) == 1) return rm8();
  else return rm16();
}

template <typename T>
[[gnu::always_inline]] inline void Core::set_rm(T v) {
  if constexpr (sizeof(T) == 1) set_rm8(v);
  else set_rm16(v);
}

template <typename T>
[[gnu::always_inline]] inline T Core::reg() const {
  if constexpr (sizeof(T) == 1) return reg8(reg_field());
  else return r_[reg_field()];
}

template <typename T>
[[gnu::always_inline]] inline void Core::set_reg(T v) {
  if constexpr (sizeof(T) == 1) set_reg8(reg_field(), v);
  else r_[reg_field()] = v;
}

template <int kOp, typename T>
[[gnu::always_inline]] inline void Core::alu_rm_reg() {
  decode_modrm();
  T r = alu<T>(kOp, rm<T>(), reg<T>());
  if (kOp != kCmp) set_rm<T>(r);
}

template <int kOp, typename T>
[[gnu::always_inline]] inline void Core::alu_reg_rm() {
  decode_modrm();
  T r = alu<T>(kOp, reg<T>(), rm<T>());
  if (kOp != kCmp) set_reg<T>(r);
}

template <int kOp, typename T>
[[gnu::always_inline]] inline void Core::alu_acc_imm() {
  if constexpr (sizeof(T) == 1) {
    uint8_t r = alu<uint8_t>(kOp, reg8(0), fetch8());
    if (kOp != kCmp) set_reg8(0, r);
  } else {
    uint16_t r = alu<uint16_t>(kOp, r_[AX], fetch16());
    if (kOp != kCmp) r_[AX] = r;
  }
}

template <int kOp>
[[gnu::always_inline]] inline void Core::alu_rm_imm16(uint16_t imm) {
  uint16_t r = alu<uint16_t>(kOp, rm16(), imm);
  if (kOp != kCmp) set_rm16(r);
}

// One case for each operation, so that each is its own straight path.
[[gnu::always_inline]] inline void Core::group_alu_imm16(uint16_t imm) {
  switch (reg_field()) {
    case kAdd: alu_rm_imm16<kAdd>(imm); break;
    case kOr: alu_rm_imm16<kOr>(imm); break;
    case kAdc: alu_rm_imm16<kAdc>(imm); break;
    case kSbb: alu_rm_imm16<kSbb>(imm); break;
    case kAnd: alu_rm_imm16<kAnd>(imm); break;
    case kSub: alu_rm_imm16<kSub>(imm); break;
    case kXor: alu_rm_imm16<kXor>(imm); break;
    case kCmp: alu_rm_imm16<kCmp>(imm); break;
    default: __builtin_unreachable();  // the field has three bits
  }
}

// The sixteen conditions of Jcc, by the low four bits of the opcode.
[[gnu::always_inline]] inline bool Core::condition(int cc) const {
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
