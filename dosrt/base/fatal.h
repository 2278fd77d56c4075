// The one path by which a runtime fault ends a run.
#pragma once
#include <string>

namespace dosrt::base {

// Prints "dosrt: <message>" on standard error and ends the process with
// status 255.  The persistent machine is not committed.  What the program
// printed before the fault goes out first (see add_fatal_flush).
[[noreturn]] void fatal(const std::string& message);
// The same with a status of the program's own (its status for a fatal error).
[[noreturn]] void fatal(const std::string& message, int status);

// What lives above this layer and must go out before a fatal stop's message
// (the console's buffered output, the trace's count of repeats) registers
// here how to hand it over; at most a few, each called once, in order.
void add_fatal_flush(void (*flush)());

// A line a fatal stop adds after its message ("dosrt: <text>"), saying what
// the stop left behind; null for none.  The text must outlive the run.
void set_fatal_aftermath(const char* text);

}  // namespace dosrt::base
