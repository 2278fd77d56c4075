#include "databind/databind.h"
#include "dosrt/dos/program.h"

int main(int argc, char** argv) {
  dosrt::run_program({"DATABIND", dosrt::MachineUse::kPrivate}, argc, argv, databind_main);
}
