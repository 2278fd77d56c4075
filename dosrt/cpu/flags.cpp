// Assembling the flags word from the raw results, and taking it apart again.
#include "dosrt/cpu/cpu.h"

namespace dosrt::cpu {

namespace {

struct ParityTable {
  bool even[256];
  constexpr ParityTable() : even{} {
    for (int i = 0; i < 256; ++i) {
      int bits = 0;
      for (int b = i; b; b >>= 1) bits += b & 1;
      even[i] = (bits & 1) == 0;
    }
  }
};
constexpr ParityTable kEvenParity;

// Bit 1 and bits 12-15 always read as set on the 80186.
constexpr uint16_t kFixedOnes = 0xF002;

}  // namespace

bool Cpu::pf() const { return kEvenParity.even[uint8_t(result_ ^ (result_ >> 16))]; }

uint16_t Cpu::flags() const {
  uint16_t f = kFixedOnes;
  if (cf()) f |= kCarry;
  if (pf()) f |= kParity;
  if (af()) f |= kAux;
  if (zf()) f |= kZero;
  if (sf()) f |= kSign;
  if (tf_) f |= kTrap;
  if (if_) f |= kInterrupt;
  if (df_) f |= kDirection;
  if (of()) f |= kOverflow;
  return f;
}

void Cpu::set_flags(uint16_t f) {
  carries_ = carry_bits(f & kCarry, f & kOverflow, f & kAux);
  // A low half of 0 or 1 for ZF (its bit 15 clear), then SF and the parity
  // set through the upper half.
  const uint32_t low = (f & kZero) ? 0 : 1, odd = (f & kParity) ? 0 : 1;
  result_ = low | (low ^ odd) << 16 | uint32_t((f & kSign) != 0) << 31;
  set_tf(f & kTrap);
  if_ = f & kInterrupt;
  df_ = f & kDirection;
}

}  // namespace dosrt::cpu
