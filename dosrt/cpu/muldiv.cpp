// Group F6h/F7h (TEST NOT NEG MUL IMUL DIV IDIV) and the immediate IMUL.
// A divide by zero or a quotient that does not fit raises interrupt 0 with
// the return address at the dividing instruction.
#include "dosrt/cpu/alu.h"

namespace dosrt::cpu {

template <typename T>
void Cpu::group_mul_div() {
  decode_modrm();
  const T v = rm<T>();
  switch (reg_field()) {
    case 0: case 1: {
      T imm = sizeof(T) == 1 ? T(fetch8()) : T(fetch16());
      logic<T>(T(v & imm));
      break;
    }
    case 2: set_rm<T>(T(~v)); break;
    case 3: set_rm<T>(sub<T>(0, v, 0)); break;
    case 4: multiply<T>(false, v); break;
    case 5: multiply<T>(true, v); break;
    default:
      if (!divide<T>(reg_field() == 7, v)) fault(0);
      break;
  }
}

template void Cpu::group_mul_div<uint8_t>();
template void Cpu::group_mul_div<uint16_t>();

// AL * v into AX, or AX * v into DX:AX; CF and OF tell that the upper half
// holds more than the lower half's sign.
template <typename T>
void Cpu::multiply(bool is_signed, T v) {
  constexpr int kBits = 8 * sizeof(T);
  using S = std::make_signed_t<T>;
  const T a = sizeof(T) == 1 ? T(reg8(0)) : T(r_[AX]);
  const int32_t product = is_signed ? int32_t(S(a)) * S(v) : int32_t(uint32_t(a) * v);
  const T low = T(product), high = T(uint32_t(product) >> kBits);
  if constexpr (sizeof(T) == 1) {
    r_[AX] = uint16_t(product);
  } else {
    r_[AX] = low;
    r_[DX] = high;
  }
  const bool wide = is_signed ? product != int32_t(S(low)) : high != 0;
  carries_ = carry_bits(wide, wide, af());
  set_szp<T>(high);
}

void Cpu::imul16_into(uint16_t& dst, int16_t a, int16_t b) {
  int32_t r = int32_t(a) * b;
  dst = uint16_t(r);
  const bool wide = r != int16_t(r);
  carries_ = carry_bits(wide, wide, af());
  set_szp<uint16_t>(uint16_t(r));
}

// AX / v into AL and AH, or DX:AX / v into AX and DX (quotient, remainder);
// false on a divide error.
template <typename T>
bool Cpu::divide(bool is_signed, T v) {
  constexpr int kBits = 8 * sizeof(T);
  using S = std::make_signed_t<T>;
  if (v == 0) return false;
  const uint32_t dividend =
      sizeof(T) == 1 ? r_[AX] : (uint32_t(r_[DX]) << 16) | r_[AX];
  int64_t q, rem;
  if (is_signed) {
    const int64_t a = sizeof(T) == 1 ? int64_t(int16_t(dividend)) : int64_t(int32_t(dividend));
    q = a / S(v);
    rem = a % S(v);
    if (q < -(int64_t(1) << (kBits - 1)) || q >= (int64_t(1) << (kBits - 1))) return false;
  } else {
    q = dividend / v;
    rem = dividend % v;
    if (q >> kBits) return false;
  }
  if constexpr (sizeof(T) == 1) {
    set_reg8(0, uint8_t(q));
    set_reg8(4, uint8_t(rem));
  } else {
    r_[AX] = uint16_t(q);
    r_[DX] = uint16_t(rem);
  }
  return true;
}

}  // namespace dosrt::cpu
