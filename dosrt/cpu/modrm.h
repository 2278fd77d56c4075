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
};

// The table, built on first use.
const ModRm* modrm_table();

}  // namespace dosrt::cpu
