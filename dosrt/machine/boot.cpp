// Booting a fresh machine.
#include <cstdlib>
#include <cstring>
#include <string>

#include "dosrt/base/fatal.h"
#include "dosrt/base/memory.h"
#include "dosrt/devices/pc.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/bios_rom.h"
#include "dosrt/machine/device_state.h"
#include "dosrt/machine/dos_tables.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/interrupts.h"
#include "dosrt/machine/layout.h"
#include "dosrt/machine/mcb.h"

namespace dosrt::machine {

namespace {

constexpr unsigned long kMinMemoryKib = 16;
constexpr unsigned long kMaxMemoryKib = uint32_t(layout::kConventionalTop) * 16 / 1024;

// The first segment past conventional memory: DOSRT_MEMORY KiB, else 640 KiB.
uint16_t conventional_top() {
  const char* value = std::getenv("DOSRT_MEMORY");
  if (!value || !*value) return layout::kConventionalTop;
  char* end = nullptr;
  unsigned long kib = std::strtoul(value, &end, 10);
  if (*end || value[0] < '0' || value[0] > '9' || kib < kMinMemoryKib || kib > kMaxMemoryKib)
    base::fatal("DOSRT_MEMORY must be a size in KiB from " + std::to_string(kMinMemoryKib) + " to " +
                std::to_string(kMaxMemoryKib) + ", not '" + value + "'");
  return uint16_t(kib * 1024 / 16);
}

void install_vectors() {
  for (uint16_t number : {kTrapReturn, kTrapIret, kTrapInt20, kTrapInt21})
    write_host_stub(runtime_stub(number), number);
  for (int n = 0; n < 256; ++n) set_vector(uint8_t(n), runtime_stub(kTrapIret));
  set_vector(0x20, runtime_stub(kTrapInt20));
  set_vector(0x21, runtime_stub(kTrapInt21));
  bios_rom::install();
}

}  // namespace

void boot_machine() {
  uint16_t top = conventional_top();
  base::memory().clear();
  devices::pc().power_on();
  install_vectors();
  layout::RuntimeVars{}.init(top);
  BiosDataArea{}.init(uint16_t(top / (1024 / 16)));
  Mcb{layout::kFirstMcbSeg}.init(mcb::kMarkLast, mcb::kFree, uint16_t(top - layout::kFirstMcbSeg - 1));
  save_device_state();
  write_dos_tables();
}

}  // namespace dosrt::machine
