// The program segment prefix: the first 256 bytes of a program's own block.
#pragma once
#include <cstdint>

namespace dosrt::dos::psp {

inline constexpr uint16_t kInt20 = 0x00;          // CD 20: terminate
inline constexpr uint16_t kMemoryTop = 0x02;      // word: first segment past the program's block
inline constexpr uint16_t kTerminateVector = 0x0A;  // far pointers: saved vectors 22h, 23h, 24h
inline constexpr uint16_t kParent = 0x16;         // word: the parent's PSP segment
inline constexpr uint16_t kHandleTable = 0x18;    // 20 bytes: the job file table
inline constexpr uint16_t kHandleTableSize = 20;
inline constexpr uint16_t kEnvironment = 0x2C;    // word: environment segment
inline constexpr uint16_t kHandleCount = 0x32;    // word: entries of the job file table
inline constexpr uint16_t kHandlePointer = 0x34;  // far pointer to the job file table
inline constexpr uint16_t kPreviousPsp = 0x38;    // far pointer, FFFF:FFFF
inline constexpr uint16_t kDosCall = 0x50;        // CD 21 CB: far call into DOS
inline constexpr uint16_t kFcb1 = 0x5C;           // 16 bytes
inline constexpr uint16_t kFcb2 = 0x6C;           // 20 bytes
inline constexpr uint16_t kTailLength = 0x80;     // byte: length of the command tail
inline constexpr uint16_t kTail = 0x81;           // the command tail, ended by CR
inline constexpr uint16_t kTailMax = 126;         // characters before the CR
inline constexpr uint16_t kSize = 0x100;

}  // namespace dosrt::dos::psp
