// Host side of the writes that must not be redirected: creates that never
// write through a link, an identity test of two paths, and cutting a file
// back to a length.  Every call returns 0 or an errno value; paths are DOS
// paths (CP932).
#pragma once
#include <cstdint>
#include <string_view>

namespace dosrt::host {

// Creates a file, or empties the regular file that is there, open for
// writing.  A symbolic link at the last component is not followed, and a file
// with other hard links, a read-only file or anything but a regular file is
// refused (EACCES): nothing is ever written through a link.  Honours
// DOSRT_FAULT as a create.
int create_file_no_follow(std::string_view dos, int* fd);

// Creates a new file, open for writing; EEXIST when anything stands there
// already (under the name in any case), a link included.  Honours
// DOSRT_FAULT as a create.
int create_new_file(std::string_view dos, int* fd);

// Creates a run's work file under a fixed name, or takes over the one a
// finished run left, open for writing and empty.  As create_file_no_follow,
// and also another user's file is refused.  While another run holds the
// file, waits for it (with a note on standard error); the file stays held
// until this process ends, renamed or not.
int create_work_file(std::string_view dos, int* fd);

// True when both paths name the same existing file (links followed).
bool same_host_file(std::string_view a, std::string_view b);

// Cuts (or extends with zeros) the existing file at dos to length bytes.
int set_length(std::string_view dos, int64_t length);

}  // namespace dosrt::host
