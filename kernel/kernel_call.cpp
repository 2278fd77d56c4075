#include "kernel/kernel_call.h"

#include "dosrt/base/kernel_entry.h"
#include "dosrt/machine/interrupts.h"
#include "kernel/library_area.h"
#include "kernel/pad_name.h"

namespace qorvzn {

bool kernel_behind_vector() {
  return dosrt::base::has_kernel_signature(dosrt::machine::get_vector(dosrt::base::kKernelVector));
}

void call_kernel(uint8_t service, dosrt::base::Regs& regs) {
  regs.set_ah(service);
  regs.ss = library_area();
  regs.sp = kAreaStackTop;
  dosrt::machine::interrupt(dosrt::base::kKernelVector, regs);
}

dosrt::base::FarPtr padded_name_in_area(const char* id) {
  char padded[kPadAreaSize] = {};
  kernel_pad_name(padded, id);
  dosrt::base::FarPtr area = area_ptr(kAreaPadName);
  dosrt::base::memory().write(area, padded, sizeof padded);
  return area;
}

}  // namespace qorvzn
