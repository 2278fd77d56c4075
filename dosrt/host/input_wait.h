// How long a read of standard input may wait while x86 code runs.
//
// A pipe or FIFO that never delivers must not hold a run, and the machine's
// lock, past the watchdog: while a call into x86 code is under way, a read
// of standard input that is not a terminal waits at most the time the
// watchdog stands for at the machine's speed, and then ends the run as the
// watchdog does.  A terminal waits for its user, and the programs' own
// questions (host code) wait as long as it takes, as any Unix tool does.
#pragma once
#include <cstdint>

namespace dosrt::host {

// Sets the bound in milliseconds; negative: no bound.
void set_input_wait_bound(int64_t milliseconds);
// Returns when fd (standard input) can be read without waiting longer than
// the bound allows: at once without a bound or on a terminal.  Past the
// bound the run ends through fatal(), the machine not committed.
void wait_for_input(int fd);

}  // namespace dosrt::host
