// Processes: a PSP per program run, its environment, its termination.
#pragma once
#include <cstdint>

namespace dosrt::dos {

uint16_t current_psp();
// The value of a variable in the current process's DOS environment, or null.
const char* get_env(const char* name);

// Ends the current program as DOS does: every block owned by its PSP is
// freed, open files are closed, console output is flushed; the persistent
// machine of a run that holds it exclusively is committed.  Then the host
// process exits with the status.
[[noreturn]] void terminate(int status);

}  // namespace dosrt::dos
