#include "dosrt/dos/program.h"
#include "tuneconv/tuneconv.h"

int main(int argc, char** argv) {
  dosrt::run_program({"TUNECONV", dosrt::MachineUse::kPrivate}, argc, argv, tuneconv_main);
}
