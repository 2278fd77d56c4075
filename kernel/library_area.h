// The library's data in guest memory: what the kernel reads through ES:BX (the
// padded name, the music table), the string buffer handed out as a far
// pointer, and the stack on which interrupt 50h runs.
//
// A DOS program keeps these in its own data segment; here they sit in one
// small DOS block of the running process, taken (first fit) when the program
// first looks for the kernel, so that they are in place before the program
// takes any memory of its own, and freed with the rest of the process's memory
// when the program ends.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"

namespace qorvzn {

inline constexpr uint16_t kAreaPadName = 0x000;      // 256 bytes
inline constexpr uint16_t kAreaStringBuffer = 0x100;  // 256 bytes
inline constexpr uint16_t kAreaMusicTable = 0x200;    // 131 bytes
inline constexpr uint16_t kAreaStackBottom = 0x290;
inline constexpr uint16_t kAreaStackTop = 0x490;      // 512 bytes of stack
inline constexpr uint16_t kAreaSize = kAreaStackTop;

// The segment of the area of the current process; allocated on first use.
// A machine without the few hundred bytes it needs ends the run.
uint16_t library_area();
dosrt::base::FarPtr area_ptr(uint16_t offset);
// Forgets the area (in-process tests start a new process for each case).
void forget_library_area();

}  // namespace qorvzn
