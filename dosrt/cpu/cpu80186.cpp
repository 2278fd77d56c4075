// The instructions the 80186 adds to the 8086 set.
#include "dosrt/cpu/alu.h"
#include "dosrt/cpu/shifts.h"

namespace dosrt::cpu {

void Cpu::execute_80186(uint8_t op) {
  switch (op) {
    case 0x60: {  // PUSHA
      uint16_t sp = r_[SP];
      push(r_[AX]); push(r_[CX]); push(r_[DX]); push(r_[BX]);
      push(sp); push(r_[BP]); push(r_[SI]); push(r_[DI]);
      break;
    }
    case 0x61:  // POPA: the saved SP is skipped
      r_[DI] = pop(); r_[SI] = pop(); r_[BP] = pop();
      r_[SP] = uint16_t(r_[SP] + 2);
      r_[BX] = pop(); r_[DX] = pop(); r_[CX] = pop(); r_[AX] = pop();
      break;
    case 0x62: {  // BOUND: interrupt 5 when the index lies outside [low, high]
      decode_modrm();
      if (rm_is_reg()) {
        undefined_opcode();
        break;
      }
      int16_t index = int16_t(modrm_reg16());
      int16_t low = int16_t(ea_word(0));
      int16_t high = int16_t(ea_word(2));
      if (index < low || index > high) fault(5);
      break;
    }
    case 0x68: push(fetch16()); break;
    case 0x6A: push(uint16_t(int8_t(fetch8()))); break;
    case 0x69: case 0x6B: {  // IMUL reg, r/m, immediate
      decode_modrm();
      int16_t a = int16_t(rm16());
      int16_t b = op == 0x69 ? int16_t(fetch16()) : int16_t(int8_t(fetch8()));
      imul16_into(modrm_reg16(), a, b);
      break;
    }
    case 0x6C: case 0x6D: case 0x6E: case 0x6F: string_op(op); break;
    case 0xC0: decode_modrm(); set_rm8(shift<uint8_t>(reg_field(), rm8(), fetch8() & 0x1F)); break;
    case 0xC1: decode_modrm(); set_rm16(shift<uint16_t>(reg_field(), rm16(), fetch8() & 0x1F)); break;
    case 0xC8: {
      uint16_t size = fetch16();
      uint8_t level = fetch8();
      enter(size, level);
      break;
    }
    case 0xC9:  // LEAVE
      r_[SP] = r_[BP];
      r_[BP] = pop();
      break;
    default: undefined_opcode(); break;
  }
}

// ENTER: a stack frame of size bytes, with level - 1 frame pointers copied
// from the enclosing frame and the new frame's own pointer.
void Cpu::enter(uint16_t size, uint8_t level) {
  level &= 0x1F;
  push(r_[BP]);
  uint16_t frame = r_[SP];
  if (level > 0) {
    for (int i = 1; i < level; ++i) {
      r_[BP] = uint16_t(r_[BP] - 2);
      push(mem16(SS, r_[BP]));
    }
    push(frame);
  }
  r_[BP] = frame;
  r_[SP] = uint16_t(r_[SP] - size);
}

}  // namespace dosrt::cpu
