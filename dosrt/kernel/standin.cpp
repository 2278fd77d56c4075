#include "dosrt/kernel/standin.h"

namespace dosrt::kernel {

// Placeholder until the stand-in kernel is written.
void register_kernel_service() {}

}  // namespace dosrt::kernel
