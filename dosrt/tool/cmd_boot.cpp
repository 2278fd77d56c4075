#include <cstdio>

#include "dosrt/tool/commands.h"

namespace dosrt::tool {

int cmd_boot(int, char**) {
  std::fprintf(stderr, "dosrt: 'boot' is not available yet\n");
  return 2;
}

}  // namespace dosrt::tool
