#include <cstdio>

#include "dosrt/machine/image.h"
#include "dosrt/machine/mcb.h"
#include "dosrt/tool/commands.h"

namespace dosrt::tool {

// Replaces the persistent machine, damaged or not, with a freshly booted one.
int cmd_boot(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: dosrt boot\n");
    return 2;
  }
  machine::lock_persistent_machine(machine::ImageLock::kExclusive);
  machine::boot_machine();
  machine::commit_persistent_machine();
  std::printf("Booted a fresh machine with %u KiB of conventional memory: %s\n", machine::memory_top_seg() / 64u,
              machine::persistent_machine_path().c_str());
  return 0;
}

}  // namespace dosrt::tool
