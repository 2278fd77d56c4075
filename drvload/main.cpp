#include "dosrt/run/program.h"
#include "drvload/drvload.h"

int main(int argc, char** argv) {
  dosrt::run::run_program(
      {.name = "DRVLOAD",
       .machine = drvload::drvload_machine(argc),
       .help = {.command = "drvload",
                .version = drvload::kDrvloadVersion,
                .synopsis = "drvload [-w|/w] file [option...] [, file [option...]]...",
                .summary = "Loads driver modules (.qdr, searched along PATH) into the persistent machine,\n"
                           "runs their init code and registers them with the resident kernel.\n"
                           "-w installs a driver whose ID is registered already; the words after a\n"
                           "file are that driver's options (/name=value)."},
       .dos_path_limits = true},
      argc, argv, drvload::drvload_main);
}
