// Starting a program inside the machine.
#pragma once
#include "dosrt/host/help_version.h"

namespace dosrt::run {

enum class MachineUse {
  kPrivate,              // a fresh machine of its own
  kPersistentExclusive,  // the shared machine, locked exclusively, committed at the end
  kPersistentShared,     // the shared machine, locked for reading, never committed
};

struct ProgramInfo {
  const char* name;  // the program's name as its memory control blocks show it, e.g. "DRVLOAD"
  MachineUse machine;
  host::ProgramHelp help = {};   // the answers to a sole --help or --version
  bool temporary_files = false;  // writes into TMP, whose private folder is then made
  // The status of a run whose standard output could not be written, and of
  // one refused because a path argument cannot fit DOS's limits.
  int failure_status = 255;
  // Splits paths as DOS does (a folder of 65 characters, a path of 80): its
  // path arguments are made to fit before it starts (host/path_fit.h).
  bool dos_path_limits = false;
};

using ProgramEntry = int (*)(int argc, char** argv);

// Answers a sole --help or --version; otherwise sets up the host boundary and
// the machine, runs entry as a DOS process with the arguments converted to
// CP932 (argv[0] is the program's own full path), and terminates the process
// with entry's result.  Never returns.
[[noreturn]] void run_program(const ProgramInfo& info, int argc, char** argv, ProgramEntry entry);

}  // namespace dosrt::run
