// Interrupt 21h and 20h for x86 code, on the same DOS services the programs call.
#pragma once

namespace dosrt::dos {

// Registers the host services behind the runtime's interrupt 20h and 21h stubs.
void register_dos_services();

}  // namespace dosrt::dos
