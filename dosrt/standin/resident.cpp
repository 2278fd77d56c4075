#include "dosrt/standin/resident.h"

#include "dosrt/dos/memory_services.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/machine/interrupts.h"
#include "dosrt/machine/mcb.h"
#include "dosrt/standin/kernel_block.h"
#include "dosrt/standin/standin.h"

namespace dosrt::standin {

namespace {

inline constexpr uint8_t kJmpShort = 0xEB;

}  // namespace

bool is_kernel_block(uint16_t seg) {
  if (!base::has_kernel_signature({kEntry, seg})) return false;
  uint16_t number = 0;
  return machine::is_host_stub({kTrapAt, seg}, &number) && number == machine::kTrapKernel;
}

namespace {

void write_block(uint16_t seg) {
  base::Memory& m = base::memory();
  m.fill({0, seg}, 0, kBlockBytes);
  m.write8(seg, kEntry, kJmpShort);
  m.write8(seg, kEntry + 1, uint8_t(kTrapAt - base::kKernelSignatureAt));
  m.write({base::kKernelSignatureAt, seg}, base::kKernelSignature, sizeof base::kKernelSignature);
  machine::write_host_stub({kTrapAt, seg}, machine::kTrapKernel);
  // The block is its own owner, so no program's end releases it.
  machine::Mcb control{uint16_t(seg - 1)};
  control.set_owner(seg);
  control.set_name(kBlockName);
}

}  // namespace

uint16_t resident_kernel_segment() {
  base::FarPtr entry = machine::get_vector(base::kKernelVector);
  return entry.off == kEntry && is_kernel_block(entry.seg) ? entry.seg : 0;
}

uint16_t make_kernel_resident() {
  uint16_t strategy = dos::get_strategy();
  dos::set_strategy(dos::kFirstFit);
  uint16_t seg = 0, largest = 0;
  dos::Error e = dos::allocate(uint16_t((kBlockBytes + 15) / 16), &seg, &largest);
  dos::set_strategy(strategy);
  if (e != dos::kOk) return 0;
  write_block(seg);
  register_kernel_service();
  machine::set_vector(base::kKernelVector, {kEntry, seg});
  return seg;
}

}  // namespace dosrt::standin
