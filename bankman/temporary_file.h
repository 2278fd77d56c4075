// The run's temporary file, which receives the complete new library, and the
// fatal end that takes it away again.
#pragma once
#include "dosrt/dos/streams.h"

namespace bankman {

// Names the temporary file of this run (both modes: a listing's fatal end
// also looks there).
void set_temporary_path(const char* path);
const char* temporary_file_path();

// Creates the temporary file for this run only (see dosrt::dos::claim_private)
// and opens it as a binary stream.  Null when it cannot be created.
dosrt::dos::File* create_temporary();
dosrt::dos::File* temporary();

// Closes the stream; -1 when its last bytes could not be written.
int close_temporary();

// The temporary file is to hold the only complete new library (the library
// is about to be written over in place): it is committed to the disk and
// made read-only, so that no later run empties or removes it.  0, or -1 when
// it could not be committed.
int protect_temporary();
// The new library stays in the temporary file: says so.  Returns the run's
// status, 1.
int keep_in_temporary(const char* library_path);
// Deletes the temporary file of a run whose new library is in place.
void remove_temporary();

// Ends the run with status 1, after its message: closes the temporary file
// if it is open and deletes it, or in a listing deletes a leftover of an
// earlier run (only this user's plain file that no run holds).
[[noreturn]] void fatal_end();
// A write into the temporary file failed (a full disk, say): says so and
// why.  The caller ends the run.
void temporary_write_failed();

// Forgets the state of a run (for tests that run several in one process).
void reset_temporary();

}  // namespace bankman
