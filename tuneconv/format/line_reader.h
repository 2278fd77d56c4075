// Lines of DOS text as the converter reads them: at most 254 characters a
// read, the line feed included; a longer line comes in pieces.
#pragma once

#include "dosrt/dos/streams.h"

namespace tuneconv {

inline constexpr int kLineBufferSize = 255;

// Reads the next line or piece into buffer (kLineBufferSize bytes) and
// returns its length, a NUL byte in it counted too; 0 at the end of the text
// or on a read error.
size_t read_line(char* buffer, dosrt::dos::File* f);

}  // namespace tuneconv
