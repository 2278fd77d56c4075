// The DOS memory the commands work in: two stream buffers taken before any
// command runs, and the binding buffer of the e command.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/dos/streams.h"

namespace databind {

inline constexpr uint16_t kStreamBlockSize = 14256;
inline constexpr uint16_t kStreamBufferSize = 14000;
inline constexpr uint16_t kBindBlockSize = 32768;

enum StreamBuffer { kLibraryBuffer = 0, kFileBuffer = 1 };

// Takes both stream buffers: 0, or -1 when either cannot be had.
int take_stream_buffers();
// Gives stream f the stream buffer which.
void use_stream_buffer(dosrt::dos::File* f, StreamBuffer which);

}  // namespace databind
