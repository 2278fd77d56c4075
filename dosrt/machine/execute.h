// Running guest code on the CPU from host code.
#pragma once
#include "dosrt/machine/memory.h"
#include "dosrt/machine/regs.h"

namespace dosrt {

// Calls the far routine at target with the given registers (SS:SP is the stack
// to run on) and returns when it executes its far return; regs then holds the
// registers at that moment.
void far_call(FarPtr target, Regs& regs);

// Runs the interrupt handler at target as if INT had reached it with regs
// (flags, CS and IP pushed on the SS:SP stack) until its IRET; regs then holds
// the registers after the IRET.
void run_interrupt_handler(FarPtr target, Regs& regs);

}  // namespace dosrt
