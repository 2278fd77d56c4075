// DOSRT_TRACE: what guest code asks of the machine, one line each on
// standard error ("dosrt: trace: ..."): port accesses, interrupt 21h calls,
// BIOS interrupts.  A line that repeats the one before is not written again;
// the run of repeats ends with one line that counts them, so a polling loop
// writes two lines, not millions.
#pragma once

namespace dosrt::machine {

// True when DOSRT_TRACE is set and not empty.
bool trace_enabled();

// Writes one trace line, printf-style, without its prefix and newline; does
// nothing unless the trace is on.
[[gnu::format(printf, 1, 2)]] void trace(const char* format, ...);

// Ends a run of repeats with its count line.  Done by itself when a
// different line comes, at exit, and before a fatal stop's message; an exit
// that skips the exit handlers calls it first.
void trace_flush();

}  // namespace dosrt::machine
