#include <cstdio>

#include "dosrt/tool/commands.h"

namespace dosrt::tool {

int cmd_mem(int, char**) {
  std::fprintf(stderr, "dosrt: 'mem' is not available yet\n");
  return 2;
}

}  // namespace dosrt::tool
