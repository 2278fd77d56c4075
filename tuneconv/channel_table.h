// The channel assignment table: for each of the three BGM channels, the text
// that follows the equals sign of its part declaration in every output file.
#pragma once
#include <cstddef>

namespace tuneconv {

inline constexpr int kChannelCount = 3;
// Room for the longest assignment a configuration line can hold, with its NUL.
inline constexpr size_t kAssignmentMax = 256;

// Back to the defaults "SSG(0)", "SSG(1)", "SSG(2)".
void channel_table_reset();
// Stores text as the assignment of channel (1 to 3) in a DOS memory block of
// block_size bytes.  -1 when no block could be had; the channel then keeps
// its previous assignment.
int channel_table_set(int channel, const char* text, unsigned block_size);
// Copies the assignment of channel (1 to 3) into out (kAssignmentMax bytes).
void channel_table_get(int channel, char* out);

}  // namespace tuneconv
