// Reading a sound library: the header tests and the entry walk.
#pragma once
#include "bankman/lis_entry.h"
#include "common/record_stream.h"

namespace bankman {

// Applies the acceptance tests to the library header and leaves the stream at
// the first entry marker.  0 on success; -1 after printing why the file was
// refused (not a library, wrong version, or ending inside its header).
int lis_read_header(RecordStream& f, const char* path);

enum class NextEntry { kEnd, kEntry, kDamaged };

// Reads the next entry marker and, unless it is the end marker, the entry
// header into entry; the stream then stands at the object's first byte.  An
// entry that ends early, has a negative size or whose object runs past the end
// of the file is kDamaged.  *marker (when given) gets the marker as read.
NextEntry lis_next_entry(RecordStream& f, lis_entry* entry, uint8_t* marker = nullptr);

// The message for a library that is damaged past its header.
void report_damaged_library(const char* path);

}  // namespace bankman
