// Calling the resident kernel through interrupt 50h.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/base/regs.h"

namespace qorvzn {

// True when the kernel's signature lies behind the interrupt 50h entry, as
// the interrupt vector table holds it.
bool kernel_behind_vector();

// Issues interrupt 50h with AH = service and the other registers of regs, on
// the library's own stack; regs holds the kernel's registers afterwards.
void call_kernel(uint8_t service, dosrt::base::Regs& regs);

// Pads id into the library's padded-name area and returns a pointer to it.
dosrt::base::FarPtr padded_name_in_area(const char* id);

}  // namespace qorvzn
