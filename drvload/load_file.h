// Whole files read into memory blocks for a driver (services 01h and 02h).
#pragma once
#include "dosrt/base/memory.h"

namespace drvload {

// Reads the named file (used as given: no search, no default extension) into
// a new block from the top of memory, from offset 0.  Null when the file
// cannot be opened, is empty, is larger than 65519 bytes or does not fit in
// free memory; no block is left behind then.
dosrt::base::FarPtr load_file(const char* name);

// As load_file, and the block stays allocated after the loader ends.
dosrt::base::FarPtr load_file_keep(const char* name);

}  // namespace drvload
