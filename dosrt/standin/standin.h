// The stand-in resident kernel behind interrupt 50h.
#pragma once

namespace dosrt::standin {

// Registers the host service behind the kernel's interrupt 50h entry, so that a
// kernel made resident in a persisted machine answers in every later run.
void register_kernel_service();

}  // namespace dosrt::standin
