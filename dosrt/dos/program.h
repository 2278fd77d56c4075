// Starting a program inside the machine.
#pragma once

namespace dosrt {

enum class MachineUse {
  kPrivate,              // a fresh machine of its own
  kPersistentExclusive,  // the shared machine, locked exclusively, committed at the end
  kPersistentShared,     // the shared machine, locked for reading, never committed
};

struct ProgramInfo {
  const char* name;  // the program's name as its memory control blocks show it, e.g. "DRVLOAD"
  MachineUse machine;
};

using ProgramEntry = int (*)(int argc, char** argv);

// Sets up the host boundary and the machine, runs entry as a DOS process with
// the arguments converted to CP932 (argv[0] is the program's own full path),
// and terminates the process with entry's result.  Never returns.
[[noreturn]] void run_program(const ProgramInfo& info, int argc, char** argv, ProgramEntry entry);

}  // namespace dosrt
