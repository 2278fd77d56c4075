#include "dosrt/machine/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace dosrt {

void fatal(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "dosrt: %s\n", message.c_str());
  std::_Exit(255);
}

}  // namespace dosrt
