// kernel_place: a test program that puts fake driver modules into the kernel
// of the persistent machine, as the loader would leave them: each argument
// "ID:type:major:minor:channels" becomes a block that owns itself, registered
// through service 00h.  The kernel is made resident first when it is not.
// Prints "<AX of service 00h> <segment>" per module.
#include <cstdio>

#include "dosrt/dos/console.h"
#include "dosrt/run/program.h"
#include "dosrt/standin/resident.h"
#include "tests/unit/kernel/fake_module.h"

namespace {

int place_main(int argc, char** argv) {
  if (!dosrt::standin::resident_kernel_segment() && !dosrt::standin::make_kernel_resident()) {
    std::fprintf(stderr, "kernel_place: no memory for the kernel\n");
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    kernel_test::FakeModule m;
    if (!kernel_test::parse_module(argv[i], &m)) {
      std::fprintf(stderr, "kernel_place: not ID:type:major:minor:channels: %s\n", argv[i]);
      return 2;
    }
    uint16_t seg = 0;
    int ax = kernel_test::register_module(m, &seg);
    dosrt::dos::print("%d %04x\n", ax, seg);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  dosrt::run::run_program({"KPLACE", dosrt::run::MachineUse::kPersistentExclusive}, argc, argv, place_main);
}
