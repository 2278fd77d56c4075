#include "kernel/kernel_call.h"

#include "dosrt/base/kernel_entry.h"
#include "dosrt/machine/interrupts.h"
#include "kernel/library_area.h"
#include "kernel/pad_name.h"

namespace qorvzn {

bool kernel_behind_vector() { return dosrt::has_kernel_signature(dosrt::get_vector(dosrt::kKernelVector)); }

void call_kernel(uint8_t service, dosrt::Regs& regs) {
  regs.set_ah(service);
  regs.ss = library_area();
  regs.sp = kAreaStackTop;
  dosrt::interrupt(dosrt::kKernelVector, regs);
}

dosrt::FarPtr padded_name_in_area(const char* id) {
  char padded[kPadAreaSize] = {};
  kernel_pad_name(padded, id);
  dosrt::FarPtr area = area_ptr(kAreaPadName);
  dosrt::memory().write(area, padded, sizeof padded);
  return area;
}

}  // namespace qorvzn
