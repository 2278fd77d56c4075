// Host files named by host paths, for work outside the DOS world: the
// dosrt command's conformance vectors, the process's own executable.
// The calls that can fail return 0 or an errno value.
#pragma once
#include <string>
#include <vector>

namespace dosrt::host {

// The names of the regular files in a host folder (symbolic links followed),
// in no particular order.
int regular_files(const std::string& folder, std::vector<std::string>* names);
// Opens a host file for reading; the caller owns the descriptor.
int open_for_reading(const std::string& path, int* fd);
// The path of this process's executable as the system gives it; empty when
// it cannot say.
std::string own_executable();

}  // namespace dosrt::host
