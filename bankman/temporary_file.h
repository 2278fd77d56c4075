// The run's temporary file, which receives the complete new library, and the
// fatal end that takes it away again.
#pragma once
#include "dosrt/dos/files.h"

namespace bankman {

// Creates the temporary file at path for this run only (see
// dosrt::dos::claim_private) and opens it as a binary stream.  Null when
// it cannot be created.
dosrt::dos::File* create_temporary(const char* path);
dosrt::dos::File* temporary();

// Closes the stream; -1 when its last bytes could not be written.
int close_temporary();

// Ends the run with status 1: closes the temporary file if it is open and
// deletes it if this run created it.
[[noreturn]] void fatal_end();
// A write into the temporary file failed (a full disk, say).
[[noreturn]] void temporary_write_failed();

// Forgets the state of a run (for tests that run several in one process).
void reset_temporary();

}  // namespace bankman
