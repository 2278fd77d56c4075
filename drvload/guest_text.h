// Texts that driver code hands over by far pointer.
#pragma once
#include <cstddef>

#include "dosrt/base/memory.h"

namespace drvload {

// Copies the NUL-terminated text at p into out (size bytes), reading within
// p's segment.  Returns 0, or -1 when no NUL lies within size bytes.
int read_guest_text(dosrt::base::FarPtr p, char* out, size_t size);

}  // namespace drvload
