// The driver loader: loads driver modules, lets each initialise itself with
// the driver service interrupt 51h, registers it with the resident kernel and
// leaves it resident.
#pragma once

#include "dosrt/run/program.h"

namespace drvload {

inline constexpr const char* kDrvloadVersion = "2.30";

// The machine a run with argc arguments (the program's own name counted)
// works on: the usage text touches nothing of the persistent machine, so it
// runs on a private one and leaves the image and its lock alone.
dosrt::run::MachineUse drvload_machine(int argc);

// The main sequence; argv[1..argc) are the command-line arguments.
int drvload_main(int argc, char** argv);

}  // namespace drvload
