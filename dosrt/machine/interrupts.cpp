#include "dosrt/machine/interrupts.h"

#include "dosrt/base/fatal.h"
#include "dosrt/machine/execute.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/layout.h"

namespace dosrt::machine {

base::FarPtr get_vector(uint8_t n) { return base::memory().read_far(layout::kVectorTableSeg, uint16_t(n * 4)); }

void set_vector(uint8_t n, base::FarPtr target) {
  base::memory().write_far(layout::kVectorTableSeg, uint16_t(n * 4), target);
}

void interrupt(uint8_t n, base::Regs& regs) {
  base::FarPtr target = get_vector(n);
  uint16_t number = 0;
  if (is_host_stub(target, &number)) {
    HostService service = host_service(number);
    if (!service) base::fatal("unknown host trap " + std::to_string(number) + " behind interrupt " + std::to_string(n));
    service(regs);
    return;
  }
  run_interrupt_handler(target, regs);
}

}  // namespace dosrt::machine
