#include "kernel/library_area.h"

#include "dosrt/base/fatal.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"

namespace qorvzn {

namespace {
uint16_t area_segment = 0;
uint16_t area_owner = 0;
}  // namespace

uint16_t library_area() {
  namespace dos = dosrt::dos;
  uint16_t psp = dos::current_psp();
  if (area_segment && area_owner == psp) return area_segment;
  uint16_t strategy = dos::get_strategy();
  dos::set_strategy(dos::kFirstFit);
  uint16_t segment = 0, largest = 0;
  dos::Error e = dos::allocate(uint16_t((kAreaSize + 15) / 16), &segment, &largest);
  dos::set_strategy(strategy);
  if (e != dos::kOk) dosrt::base::fatal("not enough memory for the kernel client library's data");
  area_segment = segment;
  area_owner = psp;
  return area_segment;
}

dosrt::base::FarPtr area_ptr(uint16_t offset) { return {offset, library_area()}; }

void forget_library_area() {
  area_segment = 0;
  area_owner = 0;
}

}  // namespace qorvzn
