// Host side of the writes that must not be redirected: a create that never
// follows a symbolic link, an identity test of two paths, and cutting a file
// back to a length.  Every call returns 0 or an errno value; paths are DOS
// paths (CP932).
#pragma once
#include <cstdint>
#include <string_view>

namespace dosrt::host {

// Creates a file, or empties the regular file that is there, open for
// writing.  A symbolic link at the last component is not followed and
// anything but a regular file there is refused (EACCES).  Honours DOSRT_FAULT
// as a create.
int create_file_no_follow(std::string_view dos, int* fd);

// True when both paths name the same existing file (links followed).
bool same_host_file(std::string_view a, std::string_view b);

// Cuts (or extends with zeros) the existing file at dos to length bytes.
int set_length(std::string_view dos, int64_t length);

}  // namespace dosrt::host
