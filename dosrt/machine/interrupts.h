// Interrupt vectors and interrupt dispatch from host code.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/base/regs.h"

namespace dosrt::machine {

base::FarPtr get_vector(uint8_t n);
void set_vector(uint8_t n, base::FarPtr target);

// Issues interrupt n as software would: reads vector n; a host-trap stub calls
// its native service directly, any other target runs on the CPU until its IRET.
void interrupt(uint8_t n, base::Regs& regs);

}  // namespace dosrt::machine
