// Rotates and shifts (groups C0h C1h D0h-D3h), one bit at a time as the
// processor does, so the flags are those of the last step.  Inline, so that a
// shift by one (D0h, D1h) is a single step.
#pragma once
#include "dosrt/cpu/alu.h"

namespace dosrt::cpu {

// The eight operations of the groups, by their reg field.
enum ShiftOp { kRol, kRor, kRcl, kRcr, kShl, kShr, kSal, kSar };

// SHL by one, the commonest shift, in a few steps: the value moved up one bit
// in 32 bits has CF in bit 16 (a byte's moved up to it) and the new sign bit
// in bit 15, which is where carries_ keeps them (OF is the two differing).
template <typename T>
[[gnu::always_inline]] inline T Core::shift_left_once(T value) {
  const uint32_t r = uint32_t(value) << 1;
  carries_ = (sizeof(T) == 1 ? r << 8 : r) & 0x18000;
  set_szp<T>(r);
  return T(r);
}

template <typename T>
[[gnu::always_inline]] inline T Core::shift(int op, T value, unsigned count) {
  constexpr uint32_t kMask = T(~T(0)), kMsb = kSignBit<T>;
  if (count == 0) return value;
  if (count == 1 && (op == kShl || op == kSal)) return shift_left_once<T>(value);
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
