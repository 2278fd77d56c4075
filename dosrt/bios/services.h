// What the BIOS's services share: the subfunction tables they dispatch on
// AH, and each interrupt's entry point.
#pragma once
#include <cstdint>
#include <span>

#include "dosrt/base/regs.h"

namespace dosrt::bios {

struct Function {
  uint8_t ah;
  void (*run)(base::Regs&);
  const char* what;
};

// Traces "int NNh AH=XXh what" and runs the function AH names; an AH the
// table lacks gets refuse(regs) (null: the registers stay as they were), and
// the trace says refused.
void dispatch(uint8_t vector, std::span<const Function> functions, base::Regs& regs, void (*refuse)(base::Regs&),
              const char* refused);

// The interrupts (one file each).
void int10_video(base::Regs& regs);
void int29_fast_output(base::Regs& regs);
void int16_keyboard(base::Regs& regs);
void int1a_time_of_day(base::Regs& regs);
void int11_equipment(base::Regs& regs);
void int12_memory_size(base::Regs& regs);
void int13_disk(base::Regs& regs);
void int14_serial(base::Regs& regs);
void int15_system(base::Regs& regs);
void int17_printer(base::Regs& regs);
void int2f_multiplex(base::Regs& regs);
void int33_mouse(base::Regs& regs);
void int67_expanded_memory(base::Regs& regs);
void int00_divide_error(base::Regs& regs);
void int05_print_screen(base::Regs& regs);
void int06_invalid_opcode(base::Regs& regs);
void int18_no_rom_basic(base::Regs& regs);
void int19_restart(base::Regs& regs);
void restart_address(base::Regs& regs);

}  // namespace dosrt::bios
