#include "bankman/bankman.h"
#include "dosrt/run/program.h"

int main(int argc, char** argv) {
  dosrt::run::run_program(
      {.name = "BANKMAN",
       .machine = dosrt::run::MachineUse::kPrivate,
       .help = {.command = "bankman",
                .version = "1.00",
                .synopsis = "bankman [/option...] library [[+|-|*|-+|-*]file]...",
                .summary = "Maintains a sound library (.lis) of sound objects (.sbj): adds (+), deletes\n"
                           "(-), extracts (*), replaces (-+) and extracts and deletes (-*) objects.\n"
                           "Without a command it lists the library.  The new library is built in TMP."},
       .temporary_files = true,
       .failure_status = 1,
       .dos_path_limits = true},
      argc, argv, bankman::bankman_main);
}
