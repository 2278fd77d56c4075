// Extracting one object of the library into a file of the current directory.
#pragma once
#include "bankman/format/lis_entry.h"
#include "common/record_stream.h"

namespace bankman {

// Copies the object that follows entry in library into the file name, and
// returns library to the object's first byte.  A file of that name is
// replaced, but never written through a link or anything but a plain file
// of its own (see create_no_follow).  Ends the run when the file cannot be
// made or written.
void extract_object(RecordStream& library, const char* library_path, const lis_entry& entry, const char* name);

}  // namespace bankman
