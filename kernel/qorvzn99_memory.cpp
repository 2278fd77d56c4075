// Version 0.99: DOS memory blocks of 32-bit sizes and the string buffer.
#include <cstring>

#include "dosrt/base/memory.h"
#include "dosrt/dos/memory_services.h"
#include "kernel/library_area.h"
#include "kernel/qorvzn99.h"

namespace qorvzn99 {

namespace dos = dosrt::dos;

FarPtr kernel_alloc_block(uint32_t size) {
  uint16_t paragraphs = uint16_t(size / 16 + 1);
  dos::set_strategy(dos::kLastFit);
  uint16_t segment = 0, largest = 0;
  dos::Error e = dos::allocate(paragraphs, &segment, &largest);
  dos::set_strategy(dos::kFirstFit);
  return e == dos::kOk ? FarPtr{0, segment} : dosrt::base::kNullPtr;
}

int kernel_free_block(FarPtr block) { return dos::free_block(block.seg) == dos::kOk ? 0 : -1; }

FarPtr kernel_copy_string(const char* s) {
  if (!s) return dosrt::base::kNullPtr;
  char buffer[256] = {};
  std::memcpy(buffer, s, strnlen(s, 255));
  FarPtr area = qorvzn::area_ptr(qorvzn::kAreaStringBuffer);
  dosrt::base::memory().write(area, buffer, sizeof buffer);
  return area;
}

}  // namespace qorvzn99
