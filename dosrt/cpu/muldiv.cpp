// Group F6h/F7h (TEST NOT NEG MUL IMUL DIV IDIV) and the immediate IMUL.
// A divide by zero or a quotient that does not fit raises interrupt 0 with
// the return address at the dividing instruction.
#include "dosrt/cpu/alu.h"

namespace dosrt::cpu {

void Cpu::group_f6() {
  decode_modrm();
  uint8_t v = rm8();
  switch (modrm_->reg) {
    case 0: case 1: logic8(v & fetch8()); break;
    case 2: set_rm8(uint8_t(~v)); break;
    case 3: set_rm8(sub8(0, v, 0)); break;
    case 4: {
      uint16_t r = uint16_t(reg8(0) * v);
      r_[AX] = r;
      carry_ = over_ = r & 0xFF00;
      set_szp8(r >> 8);
      break;
    }
    case 5: {
      int16_t r = int16_t(int8_t(reg8(0)) * int8_t(v));
      r_[AX] = uint16_t(r);
      carry_ = over_ = r != int8_t(r);
      set_szp8(uint16_t(r) >> 8);
      break;
    }
    case 6:
      if (!divide8(false, v)) fault(0);
      break;
    default:
      if (!divide8(true, v)) fault(0);
      break;
  }
}

void Cpu::group_f7() {
  decode_modrm();
  uint16_t v = rm16();
  switch (modrm_->reg) {
    case 0: case 1: logic16(v & fetch16()); break;
    case 2: set_rm16(uint16_t(~v)); break;
    case 3: set_rm16(sub16(0, v, 0)); break;
    case 4: {
      uint32_t r = uint32_t(r_[AX]) * v;
      r_[AX] = uint16_t(r);
      r_[DX] = uint16_t(r >> 16);
      carry_ = over_ = r_[DX];
      set_szp16(r_[DX]);
      break;
    }
    case 5: {
      int32_t r = int32_t(int16_t(r_[AX])) * int16_t(v);
      r_[AX] = uint16_t(r);
      r_[DX] = uint16_t(uint32_t(r) >> 16);
      carry_ = over_ = r != int16_t(r);
      set_szp16(r_[DX]);
      break;
    }
    case 6:
      if (!divide16(false, v)) fault(0);
      break;
    default:
      if (!divide16(true, v)) fault(0);
      break;
  }
}

void Cpu::imul16_into(uint16_t& dst, int16_t a, int16_t b) {
  int32_t r = int32_t(a) * b;
  dst = uint16_t(r);
  carry_ = over_ = r != int16_t(r);
  set_szp16(uint16_t(r));
}

// AX / divisor into AL (quotient) and AH (remainder); false on a divide error.
bool Cpu::divide8(bool is_signed, uint8_t divisor) {
  if (divisor == 0) return false;
  if (is_signed) {
    int32_t a = int16_t(r_[AX]), d = int8_t(divisor);
    int32_t q = a / d, rem = a % d;
    if (q < -128 || q > 127) return false;
    set_reg8(0, uint8_t(q));
    set_reg8(4, uint8_t(rem));
  } else {
    uint32_t a = r_[AX];
    uint32_t q = a / divisor;
    if (q > 0xFF) return false;
    set_reg8(0, uint8_t(q));
    set_reg8(4, uint8_t(a % divisor));
  }
  return true;
}

// DX:AX / divisor into AX (quotient) and DX (remainder); false on a divide error.
bool Cpu::divide16(bool is_signed, uint16_t divisor) {
  if (divisor == 0) return false;
  uint32_t dividend = (uint32_t(r_[DX]) << 16) | r_[AX];
  if (is_signed) {
    int64_t a = int32_t(dividend), d = int16_t(divisor);
    int64_t q = a / d, rem = a % d;
    if (q < -32768 || q > 32767) return false;
    r_[AX] = uint16_t(q);
    r_[DX] = uint16_t(rem);
  } else {
    uint32_t q = dividend / divisor;
    if (q > 0xFFFF) return false;
    r_[AX] = uint16_t(q);
    r_[DX] = uint16_t(dividend % divisor);
  }
  return true;
}

}  // namespace dosrt::cpu
