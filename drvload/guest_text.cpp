#include "drvload/guest_text.h"

namespace drvload {

int read_guest_text(dosrt::base::FarPtr p, char* out, size_t size) {
  const dosrt::base::Memory& m = dosrt::base::memory();
  for (size_t i = 0; i < size; ++i) {
    out[i] = char(m.read8(p.seg, uint16_t(p.off + i)));
    if (out[i] == '\0') return 0;
  }
  return -1;
}

}  // namespace drvload
