// Finding the bundle behind a bound executable from the trailer at its end.
#pragma once
#include <cstdint>

#include "common/record_stream.h"

namespace databind {

// Reads the trailer of in: on success the reading stands at the first entry
// marker, *first_entry is its offset (the executable's former length E plus
// the 4 magic bytes, which are not examined) and the result is 0.  -1 when
// the fifth byte from the end is no trailer mark, or when E points outside
// the file.
int bound_find_entries(RecordStream* in, int64_t* first_entry);

}  // namespace databind
