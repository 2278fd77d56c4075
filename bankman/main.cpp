#include "bankman/bankman.h"
#include "dosrt/dos/program.h"

int main(int argc, char** argv) {
  dosrt::run_program({"BANKMAN", dosrt::MachineUse::kPrivate}, argc, argv, bankman::bankman_main);
}
