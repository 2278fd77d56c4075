#include "dosrt/dos/int21.h"

#include "dosrt/machine/host_trap.h"

namespace dosrt::dos {

namespace {
// Placeholder until the interrupt 21h face is written: every function fails.
void int21(Regs& regs) {
  regs.ax = 1;
  regs.set_carry(true);
}
}  // namespace

void register_dos_services() { set_host_service(kTrapInt21, int21); }

}  // namespace dosrt::dos
