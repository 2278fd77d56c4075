// The ModR/M byte, decoded once for all 256 values.
#pragma once
#include <cstdint>

namespace dosrt::cpu {

struct ModRm {
  bool is_reg;      // mod 3: the operand is a register
  uint8_t reg;      // the reg field (register, opcode extension or segment register)
  uint8_t rm;       // the rm field (register number when is_reg)
  uint8_t base;     // index register pair of the address (8 is a register that reads zero)
  uint8_t index;
  uint8_t disp;     // displacement bytes that follow: 0, 1 (sign-extended) or 2
  uint8_t segment;  // default segment: DS, or SS when BP is the base
  uint8_t unused = 0;  // eight bytes an entry, so an entry's place is a shift away
};
static_assert(sizeof(ModRm) == 8);

struct ModRmTable {
  ModRm entries[256];
  constexpr ModRmTable();
};

constexpr ModRmTable::ModRmTable() : entries{} {
  // Register numbers as the CPU keeps them (AX CX DX BX SP BP SI DI, then zero).
  constexpr uint8_t kBX = 3, kBP = 5, kSI = 6, kDI = 7, kNone = 8;
  constexpr uint8_t kDS = 3, kSS = 2;
  // rm: [BX+SI] [BX+DI] [BP+SI] [BP+DI] [SI] [DI] [BP] [BX]
  constexpr uint8_t base[8] = {kBX, kBX, kBP, kBP, kSI, kDI, kBP, kBX};
  constexpr uint8_t index[8] = {kSI, kDI, kSI, kDI, kNone, kNone, kNone, kNone};
  for (int b = 0; b < 256; ++b) {
    int mod = b >> 6, reg = (b >> 3) & 7, rm = b & 7;
    ModRm& e = entries[b];
    e.is_reg = mod == 3;
    e.reg = uint8_t(reg);
    e.rm = uint8_t(rm);
    e.base = base[rm];
    e.index = index[rm];
    e.disp = uint8_t(mod == 1 ? 1 : mod == 2 ? 2 : 0);
    e.segment = e.base == kBP ? kSS : kDS;
    if (mod == 0 && rm == 6) {  // a direct 16-bit address
      e.base = kNone;
      e.disp = 2;
      e.segment = kDS;
    }
    if (e.is_reg) e.disp = 0;
  }
}

// The table, built by the compiler.
inline constexpr ModRmTable kModRmTable;

}  // namespace dosrt::cpu
