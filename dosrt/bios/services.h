// What the BIOS's services share: the subfunction tables they dispatch on
// AH, and each interrupt's entry point.
#pragma once
#include <cstdint>
#include <span>

#include "dosrt/base/regs.h"

namespace dosrt::bios {

struct Function {
  uint8_t ah;
  void (*run)(Regs&);
  const char* what;
};

// Traces "int NNh AH=XXh what" and runs the function AH names; an AH the
// table lacks gets refuse(regs) (null: the registers stay as they were), and
// the trace says refused.
void dispatch(uint8_t vector, std::span<const Function> functions, Regs& regs, void (*refuse)(Regs&),
              const char* refused);

// The interrupts (one file each).
void int10_video(Regs& regs);
void int29_fast_output(Regs& regs);
void int16_keyboard(Regs& regs);
void int1a_time_of_day(Regs& regs);
void int11_equipment(Regs& regs);
void int12_memory_size(Regs& regs);
void int13_disk(Regs& regs);
void int14_serial(Regs& regs);
void int15_system(Regs& regs);
void int17_printer(Regs& regs);
void int2f_multiplex(Regs& regs);
void int33_mouse(Regs& regs);
void int67_expanded_memory(Regs& regs);
void int00_divide_error(Regs& regs);
void int05_print_screen(Regs& regs);
void int06_invalid_opcode(Regs& regs);
void int18_no_rom_basic(Regs& regs);
void int19_restart(Regs& regs);
void restart_address(Regs& regs);

}  // namespace dosrt::bios
