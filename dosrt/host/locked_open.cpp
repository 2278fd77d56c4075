#include "dosrt/host/locked_open.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "dosrt/host/console_out.h"

namespace dosrt::host {

int open_no_follow(const std::string& host, int flags, int* fd, mode_t mode) {
  *fd = ::open(host.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  if (*fd >= 0) return 0;
  return errno == ELOOP || errno == ENXIO ? EACCES : errno;
}

int lock_waiting(int fd, const std::string& what) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
  if (errno != EWOULDBLOCK) return errno;
  diagnostic("waiting for " + what + ", in use by another run");
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

}  // namespace dosrt::host
