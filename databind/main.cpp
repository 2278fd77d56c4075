#include "databind/databind.h"
#include "dosrt/run/program.h"

int main(int argc, char** argv) {
  dosrt::run::run_program({.name = "DATABIND",
                           .machine = dosrt::run::MachineUse::kPrivate,
                           .help = {.command = "databind",
                                    .version = "1.10",
                                    .synopsis = "databind a library pattern...\n"
                                                "databind e program.exe library\n"
                                                "databind l library|program.exe\n"
                                                "databind x library|program.exe [folder]",
                                    .summary = "Bundles the files that match DOS wildcards into a bundle library (a),\n"
                                               "binds a bundle behind a DOS program (e), lists (l) and extracts (x)\n"
                                               "either form."},
                           .dos_path_limits = true},
                          argc, argv, databind::databind_main);
}
