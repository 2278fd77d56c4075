#include <cstdio>

#include "dosrt/machine/image.h"
#include "dosrt/standin/resident.h"
#include "dosrt/tool/commands.h"

namespace dosrt::tool {

// Makes the stand-in kernel resident in the persistent machine; a machine that
// already has it is left as it is.
int cmd_kernel(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: dosrt kernel\n");
    return 2;
  }
  machine::load_persistent_machine(machine::ImageLock::kExclusive);
  if (uint16_t seg = standin::resident_kernel_segment()) {
    std::printf("The kernel is already resident at segment %04X; nothing changed.\n", seg);
    return 0;
  }
  uint16_t seg = standin::make_kernel_resident();
  if (!seg) {
    std::fprintf(stderr, "dosrt: not enough free memory for the kernel\n");
    return 255;
  }
  machine::commit_persistent_machine();
  std::printf("The kernel is resident at segment %04X: %s\n", seg, machine::persistent_machine_path().c_str());
  return 0;
}

}  // namespace dosrt::tool
