#include "dosrt/run/program.h"
#include "drvstat/status_viewer.h"

int main(int argc, char** argv) {
  dosrt::run::run_program(
      {.name = "DRVSTAT",
       .machine = dosrt::run::MachineUse::kPersistentShared,
       .help = {.command = "drvstat",
                .version = "1.00",
                .synopsis = "drvstat",
                .summary = "Lists the 16 driver slots of the resident kernel in the persistent machine:\n"
                           "each driver's ID, segment, type, version and channel count."}},
      argc, argv, drvstat::drvstat_main);
}
