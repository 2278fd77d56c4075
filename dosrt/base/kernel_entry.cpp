#include "dosrt/base/kernel_entry.h"

namespace dosrt::base {

bool has_kernel_signature(FarPtr entry) {
  const Memory& m = memory();
  for (uint16_t i = 0; i < sizeof kKernelSignature; ++i)
    if (m.read8(entry.seg, uint16_t(entry.off + kKernelSignatureAt + i)) != uint8_t(kKernelSignature[i])) return false;
  return true;
}

}  // namespace dosrt::base
