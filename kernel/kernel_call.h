// Calling the resident kernel through interrupt 50h.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/base/regs.h"

namespace qorvzn {

inline constexpr uint8_t kKernelVector = 0x50;
inline constexpr char kKernelSignature[9] = {'Q', 'O', 'R', 'k', 'e', 'r', 'n', 'e', 'l'};

// True when the 9 bytes from 2 bytes after the interrupt 50h entry equal
// signature, byte for byte.  The vector is read through DOS function 35h.
bool signature_behind_vector(const char (&signature)[9]);

// Issues interrupt 50h with AH = service and the other registers of regs, on
// the library's own stack; regs holds the kernel's registers afterwards.
void call_kernel(uint8_t service, dosrt::Regs& regs);

// Pads id into the library's padded-name area and returns a pointer to it.
dosrt::FarPtr padded_name_in_area(const char* id);

}  // namespace qorvzn
