#include <cstdio>

#include "dosrt/tool/commands.h"

namespace dosrt::tool {

int cmd_cputest(int, char**) {
  std::fprintf(stderr, "dosrt: 'cputest' is not available yet\n");
  return 2;
}

}  // namespace dosrt::tool
