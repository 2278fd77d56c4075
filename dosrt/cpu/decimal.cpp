// Decimal adjustments: DAA DAS AAA AAS AAM AAD.
#include "dosrt/cpu/alu.h"

namespace dosrt::cpu {

// DAA and DAS: AL adjusted to two packed decimal digits after an addition
// or a subtraction.  The 8086 decides on the high digit from the AL it was
// given: above 9Fh when AF was set (the low digit's adjustment may still
// carry into it), above 99h when it was not, or CF set.  So with AF set, AL
// 9Ah-9Fh gets the low-digit adjustment alone and CF stays clear.
void Cpu::decimal_adjust(bool subtract) {
  const uint8_t al = reg8(0);
  const bool aux = af();
  const int sign = subtract ? -1 : 1;
  const bool adjust = (al & 0x0F) > 9 || aux;
  const bool carry_out = cf() || al > (aux ? 0x9F : 0x99);
  uint8_t r = adjust ? uint8_t(al + sign * 6) : al;
  if (carry_out) r = uint8_t(r + sign * 0x60);
  carries_ = carry_bits(carry_out, of(), adjust);
  set_reg8(0, r);
  set_szp<uint8_t>(r);
}

// AAA and AAS: AL adjusted to one unpacked decimal digit, the carry going
// into AH.  As on the 8086, AL's own adjustment never carries into AH (AL
// FAh gives AH + 1, not AH + 2 as AX + 106h would).
void Cpu::ascii_adjust(bool subtract) {
  const uint8_t al = reg8(0);
  const int sign = subtract ? -1 : 1;
  const bool adjust = (al & 0x0F) > 9 || af();
  if (adjust) {
    set_reg8(0, uint8_t((al + sign * 6) & 0x0F));
    set_reg8(4, uint8_t(reg8(4) + sign));
  } else {
    set_reg8(0, al & 0x0F);
  }
  carries_ = carry_bits(adjust, of(), adjust);
  set_szp<uint8_t>(reg8(0));
}

void Cpu::aam(uint8_t base) {
  if (base == 0) {
    fault(0);
    return;
  }
  uint8_t al = reg8(0);
  set_reg8(4, uint8_t(al / base));
  set_reg8(0, uint8_t(al % base));
  set_szp<uint8_t>(reg8(0));
}

void Cpu::aad(uint8_t base) {
  uint8_t r = uint8_t(reg8(0) + reg8(4) * base);
  r_[AX] = r;
  set_szp<uint8_t>(r);
}

}  // namespace dosrt::cpu
