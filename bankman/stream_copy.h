// Moving object bytes between streams in large blocks.
#pragma once
#include <cstdint>

#include "dosrt/dos/streams.h"

namespace bankman {

enum class CopyResult { kOk, kShortRead, kWriteFailed };

// Copies exactly n bytes from from's current position to to.  An object is
// never held whole: it moves inside the host's kernel, or else through one
// block buffer.
CopyResult copy_bytes(dosrt::dos::File* from, dosrt::dos::File* to, int64_t n);

// Reads up to and including the next NUL; -1 when the stream ends first.
int skip_past_nul(dosrt::dos::File* f);

// Skips n bytes forward in f; -1 when the seek fails.
int skip_bytes(dosrt::dos::File* f, int64_t n);

}  // namespace bankman
