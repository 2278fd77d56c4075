// The one path by which a runtime fault ends a run.
#pragma once
#include <string>

namespace dosrt {

// Prints "dosrt: <message>" on standard error and ends the process with
// status 255.  The persistent machine is not committed.
[[noreturn]] void fatal(const std::string& message);

}  // namespace dosrt
