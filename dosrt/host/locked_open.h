// Opening a file that must not be redirected, and taking a run's lock on it:
// the steps the private temporary file and the work files share.  Host
// paths; errno values.
#pragma once
#include <sys/types.h>

#include <string>

namespace dosrt::host {

// Opens host without following a symbolic link at its last step and without
// stalling on a FIFO; a link or a FIFO without a reader gives EACCES.  A
// file made by O_CREAT gets mode.
int open_no_follow(const std::string& host, int flags, int* fd, mode_t mode = 0600);

// Takes the exclusive lock on fd, waiting while another run holds it, with a
// note on standard error that names what (a file, as the note says it).
int lock_waiting(int fd, const std::string& what);

// Follows symbolic links from host to the path of the file they name (which
// need not exist); ELOOP for links that go round in a circle.
int resolve_links(std::string* host);

}  // namespace dosrt::host
