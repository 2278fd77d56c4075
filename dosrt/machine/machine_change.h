// Whether a run changed the persistent machine.
//
// The machine a run found is remembered page by page as it is loaded (only
// the pages that are not all zero), and at the end memory() is compared with
// it as the next run would see it: every byte counts except the bytes inside
// the blocks that are free at the end, which no program may rely on.  So a
// run that only took blocks and gave them back (an option error, a file that
// was not found) changed nothing, while a kept block, a hooked vector or a
// changed kernel table is a change.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dosrt::machine {

inline constexpr uint32_t kPageSize = 4096;

bool all_zero(const uint8_t* bytes, size_t n);

// Starts remembering a found machine: all zero until found_page() says otherwise.
void begin_found_machine();
// Page `page` (at page * kPageSize) of the found machine holds these bytes.
void found_page(uint32_t page, const uint8_t* bytes);
// The found machine is the one memory() holds now, freshly booted.
void found_fresh_machine();
// Nothing is remembered: every machine counts as changed.
void forget_found_machine();

// True when memory() differs from the machine the run found, or when nothing
// was found (a machine booted to replace the image).  Needs a sound memory
// control chain.
bool machine_changed();

}  // namespace dosrt::machine
