#include "dosrt/dos/program.h"
#include "drvload/drvload.h"

int main(int argc, char** argv) {
  dosrt::run_program({"DRVLOAD", dosrt::MachineUse::kPersistentExclusive}, argc, argv, drvload_main);
}
