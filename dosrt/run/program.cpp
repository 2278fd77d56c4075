#include "dosrt/run/program.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "dosrt/base/fatal.h"
#include "dosrt/bios/bios.h"
#include "dosrt/dos/int21.h"
#include "dosrt/dos/process.h"
#include "dosrt/host/boundary.h"
#include "dosrt/host/console_out.h"
#include "dosrt/machine/device_state.h"
#include "dosrt/machine/image.h"
#include "dosrt/standin/standin.h"

namespace dosrt::run {

namespace {

void set_up_machine(MachineUse use) {
  switch (use) {
    case MachineUse::kPrivate: machine::boot_machine(); break;
    case MachineUse::kPersistentExclusive: machine::load_persistent_machine(machine::ImageLock::kExclusive); break;
    case MachineUse::kPersistentShared: machine::load_persistent_machine(machine::ImageLock::kShared); break;
  }
}

}  // namespace

void run_program(const ProgramInfo& info, int argc, char** argv, ProgramEntry entry) {
  host::guard_standard_streams();
  host::set_stdout_failure_status(info.failure_status);
  if (host::asks_help_or_version(argc, argv, info.help)) {
    host::print_help_or_version(argv[1], info.help);
    std::exit(host::settle_stdout(0));
  }
  host::end_host_options(argc, argv);
  host::init_boundary();
  // Kept for the whole run: the program may hold on to its argv.
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  args = host::dos_arguments(argc, argv, {.kept = info.dos_path_limits, .refusal_status = info.failure_status});
  std::vector<std::string> env = host::dos_environment();
  if (info.temporary_files) host::prepare_temporary_folder();
  bios::register_bios_services();
  dos::register_dos_services();
  standin::register_kernel_service();
  set_up_machine(info.machine);
  machine::start_hardware();
  if (!dos::create_process(info.name, args, env)) base::fatal(std::string("not enough memory to start ") + info.name);
  pointers.clear();
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  dos::terminate(entry(int(args.size()), pointers.data()));
}

}  // namespace dosrt::run
