// Rotates and shifts (groups C0h C1h D0h-D3h), one bit at a time as the
// processor does, so the flags are those of the last step.
#include "dosrt/cpu/alu.h"

namespace dosrt::cpu {

namespace {

enum ShiftOp { kRol, kRor, kRcl, kRcr, kShl, kShr, kSal, kSar };

// One implementation for both widths: bits is 8 or 16.
template <unsigned bits>
struct Shifter {
  static constexpr uint32_t kMask = (1u << bits) - 1;
  static constexpr uint32_t kMsb = 1u << (bits - 1);
  uint32_t v;
  uint32_t carry;
  uint32_t over = 0;

  void run(int op, unsigned count) {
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
      // OF: the sign changed in this step
      over = (before ^ v) & kMsb;
    }
  }
};

bool is_rotate(int op) { return op <= kRcr; }

}  // namespace

uint8_t Cpu::shift8(int op, uint8_t value, unsigned count) {
  if (count == 0) return value;
  Shifter<8> s{value, cf()};
  s.run(op, count);
  carry_ = s.carry;
  over_ = s.over;
  if (!is_rotate(op)) {
    set_szp8(s.v);
    aux_ = 0;
  }
  return uint8_t(s.v);
}

uint16_t Cpu::shift16(int op, uint16_t value, unsigned count) {
  if (count == 0) return value;
  Shifter<16> s{value, cf()};
  s.run(op, count);
  carry_ = s.carry;
  over_ = s.over;
  if (!is_rotate(op)) {
    set_szp16(s.v);
    aux_ = 0;
  }
  return uint16_t(s.v);
}

}  // namespace dosrt::cpu
