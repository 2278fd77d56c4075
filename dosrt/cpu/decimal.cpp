// Decimal adjustments: DAA DAS AAA AAS AAM AAD.
#include "dosrt/cpu/alu.h"

namespace dosrt::cpu {

void Cpu::daa() {
  uint8_t al = reg8(0);
  bool carry = cf();
  uint8_t r = al;
  if ((al & 0x0F) > 9 || af()) {
    r = uint8_t(r + 6);
    aux_ = 0x10;
  } else {
    aux_ = 0;
  }
  if (al > 0x99 || carry) {
    r = uint8_t(r + 0x60);
    carry_ = 1;
  } else {
    carry_ = 0;
  }
  set_reg8(0, r);
  set_szp8(r);
}

void Cpu::das() {
  uint8_t al = reg8(0);
  bool carry = cf();
  uint8_t r = al;
  if ((al & 0x0F) > 9 || af()) {
    r = uint8_t(r - 6);
    aux_ = 0x10;
  } else {
    aux_ = 0;
  }
  if (al > 0x99 || carry) {
    r = uint8_t(r - 0x60);
    carry_ = 1;
  } else {
    carry_ = 0;
  }
  set_reg8(0, r);
  set_szp8(r);
}

void Cpu::aaa() {
  uint8_t al = reg8(0);
  if ((al & 0x0F) > 9 || af()) {
    set_reg8(0, uint8_t((al + 6) & 0x0F));
    set_reg8(4, uint8_t(reg8(4) + 1));
    aux_ = 0x10;
    carry_ = 1;
  } else {
    set_reg8(0, al & 0x0F);
    aux_ = 0;
    carry_ = 0;
  }
  set_szp8(reg8(0));
}

void Cpu::aas() {
  uint8_t al = reg8(0);
  if ((al & 0x0F) > 9 || af()) {
    set_reg8(0, uint8_t((al - 6) & 0x0F));
    set_reg8(4, uint8_t(reg8(4) - 1));
    aux_ = 0x10;
    carry_ = 1;
  } else {
    set_reg8(0, al & 0x0F);
    aux_ = 0;
    carry_ = 0;
  }
  set_szp8(reg8(0));
}

void Cpu::aam(uint8_t base) {
  if (base == 0) {
    fault(0);
    return;
  }
  uint8_t al = reg8(0);
  set_reg8(4, uint8_t(al / base));
  set_reg8(0, uint8_t(al % base));
  set_szp8(reg8(0));
}

void Cpu::aad(uint8_t base) {
  uint8_t r = uint8_t(reg8(0) + reg8(4) * base);
  r_[AX] = r;
  set_szp8(r);
}

}  // namespace dosrt::cpu
