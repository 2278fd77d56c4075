#include "dosrt/machine/execute.h"

#include "dosrt/machine/fatal.h"

namespace dosrt {

// Placeholder until the CPU runs guest code.
void far_call(FarPtr target, Regs&) {
  fatal("unsupported call: far call to x86 code at " + std::to_string(target.seg) + ":" + std::to_string(target.off));
}

void run_interrupt_handler(FarPtr target, Regs&) {
  fatal("unsupported call: interrupt handler in x86 code at " + std::to_string(target.seg) + ":" +
        std::to_string(target.off));
}

}  // namespace dosrt
