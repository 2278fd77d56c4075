#include "dosrt/machine/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "dosrt/host/console_out.h"

namespace dosrt {

void fatal(const std::string& message) {
  host::stdout_flush();  // what the program printed before the fault
  std::fflush(stdout);
  std::fprintf(stderr, "dosrt: %s\n", message.c_str());
  std::_Exit(255);
}

}  // namespace dosrt
