// Running guest code on the CPU from host code.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/base/regs.h"

namespace dosrt::machine {

// Calls the far routine at target with the given registers (SS:SP is the stack
// to run on) and returns when it executes its far return; regs then holds the
// registers at that moment.
void far_call(base::FarPtr target, base::Regs& regs);

// Runs the interrupt handler at target as if INT had reached it with regs
// (flags, CS and IP pushed on the SS:SP stack) until its IRET; regs then holds
// the registers after the IRET.
void run_interrupt_handler(base::FarPtr target, base::Regs& regs);

// Asks the innermost run that host code started (a far call or an interrupt
// handler) to end as soon as the host service that asks returns, as if its
// return had been reached there: its caller gets the registers of that moment,
// with SS:SP as they were before the run.  False when no run is going on.
bool end_current_run();

// Both end the run through fatal() when the guest code executes HLT, reaches
// an unknown host trap, or runs more than watchdog_budget() instructions.

// The instruction budget of one run started by host code: DOSRT_WATCHDOG when
// set (a whole number from 1 to 10^12; anything else ends the run through
// fatal()), else 100 million.
uint64_t watchdog_budget();

}  // namespace dosrt::machine
