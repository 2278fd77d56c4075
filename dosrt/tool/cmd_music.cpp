#include <cstdio>

#include "dosrt/tool/commands.h"

namespace dosrt::tool {

int cmd_music(int, char**) {
  std::fprintf(stderr, "dosrt: 'music' is not available yet\n");
  return 2;
}

}  // namespace dosrt::tool
