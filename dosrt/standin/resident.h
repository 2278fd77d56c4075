// Making the stand-in kernel resident, and finding it.
#pragma once
#include <cstdint>

namespace dosrt::standin {

// True when the block at seg holds the kernel's entry: signature and host trap.
bool is_kernel_block(uint16_t seg);

// The segment of the stand-in kernel's block when interrupt 50h points at its
// entry (signature and host trap in place), else 0.
uint16_t resident_kernel_segment();

// Takes a block (first fit) that owns itself, writes the entry and an empty
// state into it and points interrupt 50h at it.  Returns its segment, or 0
// when memory is short.
uint16_t make_kernel_resident();

}  // namespace dosrt::standin
