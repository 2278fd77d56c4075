// The stand-in kernel's resident block: its interrupt 50h entry and its state.
//
//   0000  EB 09               JMP short over the signature
//   0002  "QORkernel"          the signature clients detect
//   000B  0F FF 50 00  CF      host trap kTrapKernel, IRET
//   0010  16 words             driver table: module segment per slot, 0 = free
//   0030  far pointer          music table of service 10h, null = none
//   0034  word                 calls of service 12h
//   0036  word                 calls of service 13h
//   0038  word                 last BX of service 14h
//   003A  far pointer          data block of the last service 20h
//   003E  byte, byte, byte     its driver number (CL), CH and AL
//
// Everything lives in guest memory, so the state travels with the persisted
// machine image.
#pragma once
#include <cstdint>

namespace dosrt::kernel {

inline constexpr uint16_t kEntry = 0x0000;
inline constexpr uint16_t kSignatureAt = 0x0002;
inline constexpr uint16_t kTrapAt = 0x000B;
inline constexpr uint16_t kDriverTable = 0x0010;
inline constexpr uint16_t kMusicTable = 0x0030;
inline constexpr uint16_t kCalls12 = 0x0034;
inline constexpr uint16_t kCalls13 = 0x0036;
inline constexpr uint16_t kValue14 = 0x0038;
inline constexpr uint16_t kDataBlock = 0x003A;
inline constexpr uint16_t kDataDriver = 0x003E;
inline constexpr uint16_t kDataCh = 0x003F;
inline constexpr uint16_t kDataAl = 0x0040;
inline constexpr uint16_t kBlockBytes = 0x0050;

inline constexpr int kDriverSlots = 16;
inline constexpr char kSignature[9] = {'Q', 'O', 'R', 'k', 'e', 'r', 'n', 'e', 'l'};
inline constexpr const char* kBlockName = "KERNEL";

inline constexpr uint16_t slot_at(int slot) { return uint16_t(kDriverTable + 2 * slot); }

}  // namespace dosrt::kernel
