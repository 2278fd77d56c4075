#include "kernel/kernel_call.h"

#include "dosrt/machine/interrupts.h"
#include "kernel/library_area.h"
#include "kernel/pad_name.h"

namespace qorvzn {

bool signature_behind_vector(const char (&signature)[9]) {
  dosrt::FarPtr entry = dosrt::get_vector(kKernelVector);
  const dosrt::Memory& m = dosrt::memory();
  for (uint16_t i = 0; i < 9; ++i)
    if (m.read8(entry.seg, uint16_t(entry.off + 2 + i)) != uint8_t(signature[i])) return false;
  return true;
}

void call_kernel(uint8_t service, dosrt::Regs& regs) {
  regs.set_ah(service);
  regs.ss = library_area();
  regs.sp = kAreaStackTop;
  dosrt::interrupt(kKernelVector, regs);
}

dosrt::FarPtr padded_name_in_area(const char* id) {
  char padded[kPadAreaSize] = {};
  kernel_pad_name(padded, id);
  dosrt::FarPtr area = area_ptr(kAreaPadName);
  dosrt::memory().write(area, padded, sizeof padded);
  return area;
}

}  // namespace qorvzn
