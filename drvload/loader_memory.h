// What the loader keeps in its own DOS memory block (its PSP block), where
// driver code can reach it: the interrupt 51h entry, the copy of the argument
// text that option values point into, and the stack the init entry runs on.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"

namespace drvload {

// Lays the areas out in the current PSP's block.  A block too small for them
// ends the run as a runtime fault.
void loader_memory_init();

// The interrupt 51h entry (a host-trap stub).
dosrt::base::FarPtr driver_service_stub();
// Where the argument text is visible to drivers.
dosrt::base::FarPtr guest_argument_text();
// Copies the argument text (kArgumentTextSize bytes) where drivers see it.
void publish_argument_text(const char* text);
// The segment and initial stack pointer of the loader's stack.
uint16_t loader_stack_segment();
uint16_t loader_stack_top();

}  // namespace drvload
