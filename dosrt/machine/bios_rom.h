// The BIOS's read-only memory in segment F000h: the handlers the interrupt
// vectors point at after boot, the BIOS's tables, its date and model byte.
//
// A service of the BIOS is a host-trap stub here whose number is kTrapBios +
// the vector (its native service is registered by dosrt/bios/); the
// interrupts of the two interrupt controllers' lines have small x86 handlers
// of their own, so that they answer the controller as a BIOS does.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/machine/host_trap.h"

namespace dosrt::machine::bios_rom {

inline constexpr uint16_t kSeg = 0xF000;

// F000:E000 + 8n  the stub of the BIOS's service for vector n (n < 80h)
inline constexpr uint16_t kStubs = 0xE000;
inline constexpr uint16_t kStubArea = 0x80;
// F000:E400  the stub behind the restart address
inline constexpr uint16_t kRestartStub = 0xE400;
// F000:E408  a plain IRET, for the vectors a program may hook and nothing serves
inline constexpr uint16_t kDummyIret = 0xE408;
// F000:E410  an unexpected interrupt of the first controller's lines 0-7
inline constexpr uint16_t kUnexpectedIrq = 0xE410;
// F000:E440  an unexpected interrupt of the second controller's lines 8-15
inline constexpr uint16_t kUnexpectedIrqSlave = 0xE440;
// F000:E460  the timer's interrupt (line 0, vector 08h)
inline constexpr uint16_t kTimerTick = 0xE460;
// F000:E500  the system configuration table (int 15h AH=C0h)
inline constexpr uint16_t kConfigTable = 0xE500;
// F000:E520  the diskette parameter table (vector 1Eh)
inline constexpr uint16_t kDisketteTable = 0xE520;
// F000:E540  the video parameter table (vector 1Dh)
inline constexpr uint16_t kVideoTable = 0xE540;
// F000:FFF0  where the processor starts after a reset: a far jump to kRestartStub
inline constexpr uint16_t kRestart = 0xFFF0;
// F000:FFF5  the BIOS's date, "MM/DD/YY"
inline constexpr uint16_t kDate = 0xFFF5;
inline constexpr char kDateText[9] = "01/01/90";
// F000:FFFE  the model byte: an AT
inline constexpr uint16_t kModel = 0xFFFE;
inline constexpr uint8_t kModelAt = 0xFC;
inline constexpr uint8_t kSubmodel = 0x01;
inline constexpr uint8_t kRevision = 0x00;

// The trap number of the BIOS's service for vector n.
constexpr uint16_t trap(uint8_t n) { return uint16_t(kTrapBios + n); }
// Vector n's service stub.
constexpr base::FarPtr stub(uint8_t n) { return base::FarPtr{uint16_t(kStubs + 8 * n), kSeg}; }

// The vectors with a service of the BIOS behind them (kTrapBios + n): the
// processor's faults that end the call, and the BIOS's and the system's
// service interrupts.
inline constexpr uint8_t kServedVectors[] = {0x00, 0x05, 0x06, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                             0x17, 0x18, 0x19, 0x1A, 0x29, 0x2F, 0x33, 0x67};

// Writes the ROM and points the vectors at it: the served vectors at their
// stubs, the timer's line (08h) at its handler, the interrupt controllers'
// other lines (09h-0Fh, 70h-77h) at the unexpected-interrupt handlers, the hooks nothing serves (01h-04h, 07h, 1Bh,
// 1Ch, 28h, 2Ah) at the plain IRET, 1Dh and 1Eh at their tables and 1Fh at
// nothing.  The other vectors are left as they are.
void install();
// The same for a machine saved before the ROM was there: the ROM is written
// and the vectors that still point at the runtime's plain IRET are pointed
// at it; a vector software hooked stays as it is.
void install_into_older_machine();

}  // namespace dosrt::machine::bios_rom
