#include "kernel/read_to_guest.h"

#include <algorithm>

namespace qorvzn {

bool read_to_guest(dosrt::dos::File* f, dosrt::base::FarPtr dest, uint32_t n) {
  uint8_t buffer[4096];
  for (uint32_t done = 0; done < n;) {
    size_t want = std::min<size_t>(sizeof buffer, n - done);
    if (dosrt::dos::file_read(buffer, 1, want, f) != want) return false;
    dosrt::base::memory().write(dest + uint16_t(done), buffer, want);
    done += uint32_t(want);
  }
  return true;
}

}  // namespace qorvzn
