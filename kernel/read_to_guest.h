// Reading file bytes straight into guest memory.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/dos/streams.h"

namespace qorvzn {

// Reads exactly n bytes from f to dest (n stays within dest's segment); false
// when the file ends first.
bool read_to_guest(dosrt::dos::File* f, dosrt::base::FarPtr dest, uint32_t n);

}  // namespace qorvzn
