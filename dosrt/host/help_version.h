// The Linux conventions every program answers besides its DOS command line:
// a sole "--help" or "--version" argument, answered on standard output with
// status 0 before any DOS processing, and "--" before the DOS arguments,
// which ends the host's own options and is not passed on.  Any other command
// line, these words among others included, keeps its DOS meaning.
#pragma once
#include <string>

namespace dosrt::host {

// A program without a command answers neither: its arguments are all DOS.
struct ProgramHelp {
  const char* command = nullptr;   // the host command, "bankman"
  const char* version = nullptr;   // the program's own version, "1.00"; null: the suite's
  const char* synopsis = nullptr;  // the command line, one form a line
  const char* summary = nullptr;   // what it does, in a few lines
  std::string details = {};        // more lines after the summary, or ""
};

// True when the only argument is --help or --version (argv[1] of argc 2) and
// the program has help to give.
bool asks_help_or_version(int argc, char** argv, const ProgramHelp& help);
// Drops a leading "--" (argv[1]) from the command line, keeping argv[0], so
// that "bankman -- --help" hands "--help" to the program as its first word.
void end_host_options(int& argc, char**& argv);
// Prints the help or the version asked for by such a command line.
void print_help_or_version(const char* asked, const ProgramHelp& help);

}  // namespace dosrt::host
