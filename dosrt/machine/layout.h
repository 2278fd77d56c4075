// Where the runtime keeps its things in low memory.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"

namespace dosrt::layout {

// 0000:0000  interrupt vector table, 256 far pointers
inline constexpr uint16_t kVectorTableSeg = 0x0000;

// 0050:0000  the runtime's variables (kept in guest memory so that they are
// part of a persisted image)
inline constexpr uint16_t kVarsSeg = 0x0050;
inline constexpr uint16_t kVarImageMagic = 0x00;   // 4 bytes "DOSR"
inline constexpr char kImageMagic[4] = {'D', 'O', 'S', 'R'};
inline constexpr uint16_t kVarFirstMcb = 0x04;     // word: segment of the first memory control block
inline constexpr uint16_t kVarMemoryTop = 0x06;    // word: first segment past conventional memory
inline constexpr uint16_t kVarStrategy = 0x08;     // word: allocation strategy (58h)
inline constexpr uint16_t kVarCurrentPsp = 0x0A;   // word: current PSP segment
inline constexpr uint16_t kVarDta = 0x0C;          // far pointer: disk transfer area
// 0050:0020 .. 0050:00FF free for runtime variables

// 0060:0000  host-trap stubs, 8 bytes each: 0F FF <trap lo> <trap hi> CF, padded
inline constexpr uint16_t kStubSeg = 0x0060;
inline constexpr uint16_t kStubSize = 8;
inline constexpr uint16_t kStubCount = 64;  // 0060:0000 .. 0060:01FF

// 0080:0000  first memory control block
inline constexpr uint16_t kFirstMcbSeg = 0x0080;

// Conventional memory ends here unless DOSRT_MEMORY asks for less.
inline constexpr uint16_t kConventionalTop = 0xA000;

}  // namespace dosrt::layout
