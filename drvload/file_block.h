// Reading a whole file into a DOS memory block.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"

namespace drvload {

// The size of an open file, with the file then read from its start.  -1 when
// the handle cannot seek.
int64_t file_size(uint16_t handle);

// Reads size bytes of the file in one request to dest.  A short read is not
// reported: what arrived is what the block holds.
void read_file_into(uint16_t handle, dosrt::base::FarPtr dest, uint32_t size);

}  // namespace drvload
