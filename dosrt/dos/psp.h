// The program segment prefix: the first 256 bytes of a program's own block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dosrt/base/memory.h"

namespace dosrt::dos {

namespace psp {

#pragma pack(push, 1)
struct Layout {
  uint8_t int20[2];               // CD 20: terminate
  uint16_t memory_top;            // first segment past the program's block
  uint8_t dos_entry[6];
  uint16_t terminate_vectors[6];  // far pointers: saved vectors 22h, 23h, 24h
  uint16_t parent;                // the parent's PSP segment
  uint8_t handle_table[20];       // the job file table
  uint16_t environment;           // environment segment
  uint16_t stack[2];
  uint16_t handle_count;          // entries of the job file table
  uint16_t handle_pointer[2];     // far pointer to the job file table
  uint16_t previous_psp[2];       // far pointer, FFFF:FFFF
  uint8_t reserved_3c[20];
  uint8_t dos_call[3];            // CD 21 CB: far call into DOS
  uint8_t reserved_53[9];
  uint8_t fcb1[16];
  uint8_t fcb2[20];
  uint8_t tail_length;            // length of the command tail
  char tail[127];                 // the command tail, ended by CR
};
#pragma pack(pop)

inline constexpr uint16_t kInt20 = offsetof(Layout, int20);
inline constexpr uint16_t kMemoryTop = offsetof(Layout, memory_top);
inline constexpr uint16_t kTerminateVector = offsetof(Layout, terminate_vectors);
inline constexpr uint16_t kParent = offsetof(Layout, parent);
inline constexpr uint16_t kHandleTable = offsetof(Layout, handle_table);
inline constexpr uint16_t kHandleTableSize = sizeof(Layout::handle_table);
inline constexpr uint16_t kEnvironment = offsetof(Layout, environment);
inline constexpr uint16_t kHandleCount = offsetof(Layout, handle_count);
inline constexpr uint16_t kHandlePointer = offsetof(Layout, handle_pointer);
inline constexpr uint16_t kPreviousPsp = offsetof(Layout, previous_psp);
inline constexpr uint16_t kDosCall = offsetof(Layout, dos_call);
inline constexpr uint16_t kFcb1 = offsetof(Layout, fcb1);
inline constexpr uint16_t kFcb2 = offsetof(Layout, fcb2);
inline constexpr uint16_t kTailLength = offsetof(Layout, tail_length);
inline constexpr uint16_t kTail = offsetof(Layout, tail);
inline constexpr uint16_t kTailMax = sizeof(Layout::tail) - 1;  // characters before the CR
inline constexpr uint16_t kSize = sizeof(Layout);

static_assert(kMemoryTop == 0x02 && kTerminateVector == 0x0A && kParent == 0x16 && kHandleTable == 0x18);
static_assert(kEnvironment == 0x2C && kHandleCount == 0x32 && kHandlePointer == 0x34 && kPreviousPsp == 0x38);
static_assert(kDosCall == 0x50 && kFcb1 == 0x5C && kFcb2 == 0x6C && kTailLength == 0x80 && kTail == 0x81);
static_assert(kTailMax == 126 && kSize == 0x100);

}  // namespace psp

// A typed view of the PSP at segment seg of memory().
struct Psp {
  uint16_t seg;

  // A fresh PSP: the program's block ends at memory_top, the vectors 22h to
  // 24h are saved, the standard handles open, the tail followed by its CR
  // (at most kTailMax bytes).
  void init(uint16_t memory_top, uint16_t environment, uint16_t parent, std::string_view tail) const;
  uint16_t environment() const { return base::memory().read16(seg, psp::kEnvironment); }
  uint16_t parent() const { return base::memory().read16(seg, psp::kParent); }
  // The command tail's length byte, where a process's DTA starts.
  base::FarPtr tail_area() const { return {psp::kTailLength, seg}; }
};

}  // namespace dosrt::dos
