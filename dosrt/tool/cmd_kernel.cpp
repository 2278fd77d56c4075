#include <cstdio>

#include "dosrt/tool/commands.h"

namespace dosrt::tool {

int cmd_kernel(int, char**) {
  std::fprintf(stderr, "dosrt: 'kernel' is not available yet\n");
  return 2;
}

}  // namespace dosrt::tool
