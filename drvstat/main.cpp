#include "dosrt/dos/program.h"
#include "drvstat/status_viewer.h"

int main(int argc, char** argv) {
  dosrt::run_program({"DRVSTAT", dosrt::MachineUse::kPersistentShared}, argc, argv, drvstat_main);
}
