// Writing a sound library: header, entries, end marker.  Each returns 0, or -1
// when the output stream refused a byte (a full disk, say).
#pragma once
#include "bankman/format/lis_entry.h"
#include "common/record_stream.h"
#include "dosrt/dos/streams.h"

namespace bankman {

int lis_write_header(dosrt::dos::File* out);

enum class EntryWrite { kOk, kShortObject, kWriteFailed };

// Writes the entry marker, the entry header and exactly entry.size() bytes
// taken from object's current position.
EntryWrite lis_write_entry(dosrt::dos::File* out, const lis_entry& entry, RecordStream& object);

int lis_write_end(dosrt::dos::File* out);

}  // namespace bankman
