// Large stream buffers in DOS memory, so that a long song text moves in few
// host reads and writes.  Without the memory a stream keeps its own buffer.
#pragma once

#include "dosrt/dos/streams.h"

namespace tuneconv {

enum class StreamRole { kInput, kOutput };

// Gives f the buffer of its role, taken from DOS memory on first use and
// reused by every later output file.
void give_stream_buffer(dosrt::dos::File* f, StreamRole role);

}  // namespace tuneconv
