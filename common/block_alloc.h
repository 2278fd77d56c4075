// DOS memory blocks for the programs, through functions 48h, 49h and 58h.
//
// Sizes are byte counts; a request takes size / 16 + 1 paragraphs, so the
// largest accepted size is 65519 and size 0 is refused.  Every failure gives
// the null pointer; nothing is printed.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"

// A block from the top of memory (last fit).  The strategy is left at first
// fit on every path, whatever it was before.
dosrt::base::FarPtr block_alloc(uint16_t size);
// The same request with the strategy in force, which is not touched.
dosrt::base::FarPtr block_alloc_default(uint16_t size);
// Gives back the block whose segment block carries: 0, or -1 when DOS refused.
int block_free(dosrt::base::FarPtr block);
