#include "dosrt/machine/host_trap.h"

#include <cstdlib>

#include "dosrt/base/fatal.h"

#include "dosrt/machine/interrupts.h"
#include "dosrt/machine/layout.h"

namespace dosrt::machine {

namespace {
// One entry per trap number.  A table this large comes from fresh zero pages,
// so only the pages of the numbers in use are ever touched.
HostService* services() {
  static auto* table = static_cast<HostService*>(std::calloc(0x10000, sizeof(HostService)));
  if (!table) base::fatal("no memory for the host service table");
  return table;
}
}  // namespace

void set_host_service(uint16_t number, HostService service) { services()[number] = service; }

HostService host_service(uint16_t number) { return services()[number]; }

void write_host_stub(base::FarPtr p, uint16_t number) {
  base::Memory& m = base::memory();
  m.write8(p.seg, p.off, kHostTrapOpcode0);
  m.write8(p.seg, uint16_t(p.off + 1), kHostTrapOpcode1);
  m.write16(p.seg, uint16_t(p.off + 2), number);
  m.write8(p.seg, uint16_t(p.off + 4), kIretOpcode);
}

bool is_host_stub(base::FarPtr p, uint16_t* number) {
  const base::Memory& m = base::memory();
  if (m.read8(p.seg, p.off) != kHostTrapOpcode0 || m.read8(p.seg, uint16_t(p.off + 1)) != kHostTrapOpcode1 ||
      m.read8(p.seg, uint16_t(p.off + 4)) != kIretOpcode)
    return false;
  if (number) *number = m.read16(p.seg, uint16_t(p.off + 2));
  return true;
}

base::FarPtr runtime_stub(uint16_t number) {
  // The first stubs of the area belong to the low trap numbers; the rest are
  // handed out by number modulo the area's size, which the fixed numbers never collide in.
  return base::FarPtr{uint16_t((number % layout::kStubCount) * layout::kStubSize), layout::kStubSeg};
}

HostTrapVector::HostTrapVector(uint8_t vector, base::FarPtr stub, uint16_t number, HostService service)
    : vector_(vector), old_(get_vector(vector)) {
  set_host_service(number, service);
  write_host_stub(stub, number);
  set_vector(vector, stub);
}

HostTrapVector::~HostTrapVector() { set_vector(vector_, old_); }

}  // namespace dosrt::machine
