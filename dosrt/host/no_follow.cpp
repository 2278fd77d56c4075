#include "dosrt/host/no_follow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dosrt/host/faults.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

bool identity_of(std::string_view dos, struct stat* st) {
  std::string host;
  return map_existing(dos, &host) == 0 && ::stat(host.c_str(), st) == 0;
}

}  // namespace

int create_file_no_follow(std::string_view dos, int* fd) {
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  // Non-blocking, so that a FIFO standing there cannot stall the open.
  int opened = ::open(host.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (opened < 0) return errno == ELOOP || errno == ENXIO ? EACCES : errno;
  struct stat st;
  int err = 0;
  if (::fstat(opened, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = EACCES;
  else if (::ftruncate(opened, 0) != 0 || ::fcntl(opened, F_SETFL, 0) != 0) err = errno;
  if (err != 0) {
    ::close(opened);
    return err;
  }
  note_created(host);
  *fd = opened;
  return 0;
}

bool same_host_file(std::string_view a, std::string_view b) {
  struct stat sa, sb;
  return identity_of(a, &sa) && identity_of(b, &sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int set_length(std::string_view dos, int64_t length) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err;
  return ::truncate(host.c_str(), off_t(length)) == 0 ? 0 : errno;
}

}  // namespace dosrt::host
