// Moving object bytes between streams in large blocks.
#pragma once
#include <cstdint>

#include "common/record_stream.h"
#include "dosrt/dos/streams.h"

namespace bankman {

enum class CopyResult { kOk, kShortRead, kWriteFailed };

// Copies exactly n bytes from from's current position to to.  An object is
// never held whole: it moves inside the host's kernel, or else through one
// block buffer.
CopyResult copy_bytes(RecordStream& from, dosrt::dos::File* to, int64_t n);

}  // namespace bankman
