// Writing a bundle library: magic, entries, end marker.
#pragma once
#include "databind/copy.h"
#include "databind/format/bundle_format.h"
#include "dosrt/dos/handles.h"

namespace databind {

// The library is written through a sink (a stream or a DOS handle).
// 0, or -1 when the bytes could not be written.
int bundle_write_magic(ByteSink out);
int bundle_write_end(ByteSink out);

enum class EntryWrite {
  kWritten,
  kDiskFull,    // the marker, the header or the contents could not be written
  kInputShort,  // the file gave fewer bytes than entry->size
};
// Writes the entry marker, the header and exactly entry->size bytes of in,
// printing marks as the contents go out; a small entry goes out in one write.
EntryWrite bundle_write_entry(ByteSink out, const bundle_entry* entry, ByteSource in, const ProgressMarks* marks);

}  // namespace databind
