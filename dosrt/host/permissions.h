// What DOS's read-only attribute stands for on the host.
#pragma once
#include <sys/stat.h>

namespace dosrt::host {

// A file is read-only for DOS when it has no write bit at all, or when this
// user may not write it.  The directory search shows it with attribute 01h,
// and a create or an open for writing is refused, as DOS refuses them, also
// for a user (root) whom the host would let write a file without write bits.
// path is relative to the folder dirfd (AT_FDCWD: the current folder).
bool is_read_only(int dirfd, const char* path, const struct stat& st);

}  // namespace dosrt::host
