// The lines of the song text as the converter reads them: at most 254
// characters a read, the line feed included; a longer line comes in pieces.
// The text comes through the stream in large blocks, and each line is handed
// out where it lies in the block, a NUL byte after it.
#pragma once
#include <cstddef>

#include "dosrt/dos/streams.h"

namespace tuneconv {

inline constexpr size_t kSongLineMax = 254;

// Begins reading the song text from f.
void song_lines_start(dosrt::dos::File* f);
// The next line or piece (*line, followed by a NUL byte until the next call)
// and its length, a NUL byte in it counted too; 0 at the end of the text or
// after a read error.
size_t next_song_line(const char** line);

}  // namespace tuneconv
