// What crosses from the host into the DOS world when a program starts.
#pragma once
#include <string>
#include <vector>

namespace dosrt::host {

// Decides the code page (DOSRT_CODEPAGE, else the locale) once at start.
void init_boundary();
// True when the host side speaks UTF-8 (converted at the boundary), false in 932 mode.
bool host_is_utf8();

// How a program's paths meet DOS's limits (path_fit.h).
struct PathLimits {
  bool kept = false;         // the program splits paths as DOS does, cutting them
  int refusal_status = 255;  // its status for a fatal error
};

// The program's arguments as CP932 DOS strings.  The first is the program's own
// full path: the running executable (/proc/self/exe); only where the system
// cannot say, the path it was started by when that names a folder, else the
// folder where PATH finds it.  The others come with host paths in DOS form
// (argument_paths.h).  An argument CP932 cannot hold ends the run with a
// message on standard error and status 255.  Where the program keeps DOS's
// limits, a path argument that would not fit them gets a drive of its own
// for its folder, with a note on standard error, or ends the run with the
// program's refusal status.
std::vector<std::string> dos_arguments(int argc, char** argv, const PathLimits& limits = {});

// The DOS environment as "NAME=value" CP932 strings: the host's environment
// converted, PATH with ";" separators, TMP from TMP, else TMPDIR, else the
// private folder (private_folder.h).
std::vector<std::string> dos_environment();
// Makes TMP's private folder (0700) when TMP is that folder, for a program
// that writes temporary files.  A folder that cannot be made, or one under
// /tmp that is not private, ends the run on standard error with status 255.
void prepare_temporary_folder();

}  // namespace dosrt::host
