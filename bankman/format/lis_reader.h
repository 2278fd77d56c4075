// Reading a sound library: the header tests and the entry walk.
#pragma once
#include "bankman/format/lis_entry.h"
#include "common/record_stream.h"

namespace bankman {

enum class LisHeader {
  kOk,            // the reading stands at the first entry marker
  kNotLibrary,    // no "Rirer" at its start
  kCutShort,      // "Rirer", but the file ends inside the fixed header
  kWrongVersion,  // the major version is not 1 (the version says which)
  kDamaged,       // the file ends inside the header text or its trailer
};

// The version bytes of the fixed header: major, minor, revision.
struct LisVersion {
  uint8_t major = 0, minor = 0, revision = 0;
};

// Applies the acceptance tests to the library header; *version gets the
// version bytes whenever the fixed header was there.
LisHeader lis_read_header(RecordStream& f, LisVersion* version);

enum class NextEntry { kEnd, kEntry, kDamaged };

// Reads the next entry marker and, unless it is the end marker, the entry
// header into entry; the stream then stands at the object's first byte.  An
// entry that ends early, has a negative size or whose object runs past the end
// of the file is kDamaged.  *marker (when given) gets the marker as read.
NextEntry lis_next_entry(RecordStream& f, lis_entry* entry, uint8_t* marker = nullptr);

}  // namespace bankman
