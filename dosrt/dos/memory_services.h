// DOS memory management on the memory control chain (functions 48h, 49h, 4Ah, 58h).
#pragma once
#include <cstdint>

#include "dosrt/dos/errors.h"

namespace dosrt::dos {

enum Strategy : uint16_t { kFirstFit = 0, kBestFit = 1, kLastFit = 2 };

// 48h: on success *segment is the new block's segment (owned by the current
// PSP); on failure *largest is the largest free block in paragraphs.
Error allocate(uint16_t paragraphs, uint16_t* segment, uint16_t* largest);
// 49h: kInvalidBlock for a segment that is not a block.
Error free_block(uint16_t segment);
// 4Ah: on failure *largest is the largest size the block could have.
Error resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest);
// 58h subfunctions 00h and 01h.
uint16_t get_strategy();
Error set_strategy(uint16_t strategy);

}  // namespace dosrt::dos
