#include "dosrt/host/locked_open.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dosrt/host/console_out.h"
#include "dosrt/host/paths.h"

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

constexpr int kLinkHops = 40;

int resolve_links(std::string* host) {
  for (int hop = 0; hop < kLinkHops; ++hop) {
    struct stat st;
    if (::lstat(host->c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    std::string link(size_t(st.st_size) + 1, '\0');
    ssize_t n = ::readlink(host->c_str(), link.data(), link.size());
    if (n < 0) return errno;
    if (size_t(n) >= link.size()) return ELOOP;  // changed while being read
    link.resize(size_t(n));
    *host = link.front() == '/' ? link : folder_of(*host) + "/" + link;
  }
  return ELOOP;
}

}  // namespace dosrt::host
