// A small program on run_program for the end-to-end tests: it shows what a
// program sees of its process and leaves blocks behind as asked.
//
//   machine_probe [keep] [take] [status=N] [anything]...
//
// PROBE_USE (private, exclusive, shared) picks the machine.
#include <cstdlib>
#include <cstring>

#include "dosrt/dos/dos.h"
#include "dosrt/dos/psp.h"
#include "dosrt/machine/mcb.h"
#include "dosrt/run/program.h"

namespace {

using namespace dosrt;

int probe_main(int argc, char** argv) {
  dos::print("argc=%d\n", argc);
  for (int i = 1; i < argc; ++i) dos::print("argv[%d]=%s\n", i, argv[i]);
  const char* probe = dos::get_env("PROBE");
  dos::print("PROBE=%s\n", probe ? probe : "(none)");
  uint16_t psp = dos::current_psp();
  uint8_t n = base::memory().read8(psp, dos::psp::kTailLength);
  std::string tail(n, '\0');
  base::memory().read(base::FarPtr{dos::psp::kTail, psp}, tail.data(), n);
  dos::print("tail=[%s] name=%s\n", tail.c_str(), machine::Mcb{uint16_t(psp - 1)}.name().c_str());
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    uint16_t seg = 0;
    if (!std::strcmp(argv[i], "keep")) {
      dos::set_strategy(dos::kLastFit);
      if (dos::allocate(0x10, &seg, nullptr) != dos::kOk) return 9;
      dos::set_strategy(dos::kFirstFit);
      machine::Mcb{uint16_t(seg - 1)}.set_owner(seg);
      machine::Mcb{uint16_t(seg - 1)}.set_name("KEPT");
    } else if (!std::strcmp(argv[i], "take")) {
      if (dos::allocate(0x20, &seg, nullptr) != dos::kOk) return 9;
    } else if (!std::strncmp(argv[i], "status=", 7)) {
      status = std::atoi(argv[i] + 7);
    }
  }
  return status;
}

run::MachineUse use_from_environment() {
  const char* use = std::getenv("PROBE_USE");
  if (use && !std::strcmp(use, "exclusive")) return run::MachineUse::kPersistentExclusive;
  if (use && !std::strcmp(use, "shared")) return run::MachineUse::kPersistentShared;
  return run::MachineUse::kPrivate;
}

}  // namespace

int main(int argc, char** argv) { dosrt::run::run_program({"PROBE", use_from_environment()}, argc, argv, probe_main); }
