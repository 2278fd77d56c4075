// The driver service interrupt 51h, served while a driver's init entry runs.
//
// AH selects the service: 00h option query, 01h file load, 02h resident file
// load.  Results come back only in AX, BX, CX, DX and ES; every other
// register and the flags come back as the caller had them.  Any other AH
// returns with the registers unchanged.
#pragma once
#include "dosrt/base/regs.h"

namespace drvload {

inline constexpr int kDriverServiceVector = 0x51;

// The native side of the interrupt 51h entry.
void driver_service(dosrt::base::Regs& regs);

}  // namespace drvload
