// String instructions (MOVS CMPS STOS LODS SCAS INS OUTS) and their repeats.
// A repeated instruction runs to its end as one instruction.
#include "dosrt/cpu/alu.h"

namespace dosrt::cpu {

namespace {
bool is_compare(uint8_t op) { return op == 0xA6 || op == 0xA7 || op == 0xAE || op == 0xAF; }
}  // namespace

void Cpu::string_op(uint8_t op) {
  in_string_ = true;
  if (!rep_) {
    string_once(op);
  } else {
    const bool compare = is_compare(op);
    while (r_[CX] != 0) {
      string_once(op);
      r_[CX] = uint16_t(r_[CX] - 1);
      if (overrun_pending_ || (compare && zf() != (rep_ == 0xF3))) break;
    }
  }
  in_string_ = false;
}

void Cpu::string_once(uint8_t op) {
  const bool word = op & 1;
  const uint16_t step = uint16_t(df_ ? (word ? -2 : -1) : (word ? 2 : 1));
  const int src = data_seg();
  uint16_t& si = r_[SI];
  uint16_t& di = r_[DI];
  switch (op) {
    case 0x6C: put8(ES, di, uint8_t(port_in(r_[DX], false))); di += step; break;
    case 0x6D: put16(ES, di, port_in(r_[DX], true)); di += step; break;
    case 0x6E: port_out(r_[DX], mem8(src, si), false); si += step; break;
    case 0x6F: port_out(r_[DX], mem16(src, si), true); si += step; break;
    case 0xA4: put8(ES, di, mem8(src, si)); si += step; di += step; break;
    case 0xA5: put16(ES, di, mem16(src, si)); si += step; di += step; break;
    case 0xA6: sub<uint8_t>(mem8(src, si), mem8(ES, di), 0); si += step; di += step; break;
    case 0xA7: sub<uint16_t>(mem16(src, si), mem16(ES, di), 0); si += step; di += step; break;
    case 0xAA: put8(ES, di, reg8(0)); di += step; break;
    case 0xAB: put16(ES, di, r_[AX]); di += step; break;
    case 0xAC: set_reg8(0, mem8(src, si)); si += step; break;
    case 0xAD: r_[AX] = mem16(src, si); si += step; break;
    case 0xAE: sub<uint8_t>(reg8(0), mem8(ES, di), 0); di += step; break;
    default: sub<uint16_t>(r_[AX], mem16(ES, di), 0); di += step; break;  // SCASW
  }
}

}  // namespace dosrt::cpu
