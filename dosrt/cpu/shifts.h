// Rotates and shifts (groups C0h C1h D0h-D3h), one bit at a time as the
// processor does, so the flags are those of the last step.  Inline, so that a
// shift by one (D0h, D1h) is a single step.
#pragma once
#include "dosrt/cpu/alu.h"

namespace dosrt::cpu {

// The eight operations of the groups, by their reg field.
enum ShiftOp { kRol, kRor, kRcl, kRcr, kShl, kShr, kSal, kSar };

template <typename T>
[[gnu::always_inline]] inline T Cpu::shift(int op, T value, unsigned count) {
  constexpr uint32_t kMask = T(~T(0)), kMsb = kSignBit<T>;
  if (count == 0) return value;
  uint32_t v = value, carry = cf(), over = 0;
  for (unsigned i = 0; i < count; ++i) {
    uint32_t before = v;
    switch (op) {
      case kRol: carry = (v & kMsb) != 0; v = ((v << 1) | carry) & kMask; break;
      case kRor: carry = v & 1; v = (v >> 1) | (carry ? kMsb : 0); break;
      case kRcl: { uint32_t out = (v & kMsb) != 0; v = ((v << 1) | carry) & kMask; carry = out; break; }
      case kRcr: { uint32_t out = v & 1; v = (v >> 1) | (carry ? kMsb : 0); carry = out; break; }
      case kShl: case kSal: carry = (v & kMsb) != 0; v = (v << 1) & kMask; break;
      case kShr: carry = v & 1; v >>= 1; break;
      default: carry = v & 1; v = (v >> 1) | (v & kMsb); break;  // SAR
    }
    over = (before ^ v) & kMsb;  // OF: the sign changed in this step
  }
  const bool rotate = op <= kRcr;  // the rotates leave SF, ZF, PF and AF alone
  carries_ = carry_bits(carry != 0, over != 0, rotate && af());
  if (!rotate) set_szp<T>(v);
  return T(v);
}

}  // namespace dosrt::cpu
