// The run's one fatal end, and what it takes away with it.
#pragma once
#include "dosrt/dos/safe_files.h"

namespace bankman {

// The temporary path of the run (both modes): a fatal end removes a leftover
// of an earlier run there, only this user's plain file that no run holds (see
// dosrt::dos::remove_leftover)...
void remove_leftover_at_end(const char* temporary_path);
// ...unless the run claimed the temporary file: from then on, until the
// rebuild is over (null), a fatal end closes and removes that file instead,
// unless it was kept.
void discard_at_end(dosrt::dos::PrivateFile* temporary);

// Ends the run with status 1, after its message.
[[noreturn]] void fatal_end();

}  // namespace bankman
