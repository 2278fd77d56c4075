// DOS memory management on the memory control chain (functions 48h, 49h, 4Ah, 58h).
#pragma once
#include <cstdint>

#include "dosrt/dos/errors.h"

namespace dosrt::dos {

enum Strategy : uint16_t { kFirstFit = 0, kBestFit = 1, kLastFit = 2 };
// The fit is in the low bits; the upper-memory choices of later DOS versions
// are accepted and kept, and with no upper memory they take low memory.
inline constexpr uint16_t kFitMask = 0x0003;
inline constexpr uint16_t kHighOnly = 0x0040;
inline constexpr uint16_t kHighFirst = 0x0080;

// 48h: on success *segment is the new block's segment (owned by the current
// PSP); on failure *largest is the largest free block in paragraphs.
Error allocate(uint16_t paragraphs, uint16_t* segment, uint16_t* largest);
// 49h: kInvalidBlock for a segment that is not a block.
Error free_block(uint16_t segment);
// 4Ah: on failure *largest is the largest size the block could have, and the
// block is made that large.
Error resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest);
// 58h subfunctions 00h and 01h: get returns the value last set; set refuses
// anything but a fit (0-2) alone, with 40h or with 80h (kInvalidFunction).
uint16_t get_strategy();
Error set_strategy(uint16_t strategy);

}  // namespace dosrt::dos
