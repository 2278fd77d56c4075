#include "dosrt/host/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

#include "dosrt/host/paths.h"
#include "dosrt/host/permissions.h"

namespace dosrt::host {

namespace {

constexpr char kAttributeName[] = "user.dos.attrib";

// A file system that keeps no extended attributes, or none of the user's on
// this kind of file, lets the bits go; nothing else is lost by that.
bool keeps_none(int err) { return err == ENOTSUP || err == EOPNOTSUPP || err == EPERM; }

int write_kept(const std::string& host, const struct stat& st, uint8_t kept) {
  const char value = char(kept);
  if (::setxattr(host.c_str(), kAttributeName, &value, 1, 0) == 0) return 0;
  int err = errno;
  // The user's extended attributes follow the write permission; a read-only
  // file of this user still takes them, as DOS lets it.
  if (err == EACCES && st.st_uid == ::geteuid() && !S_ISDIR(st.st_mode) && ::chmod(host.c_str(), st.st_mode | S_IWUSR) == 0) {
    err = ::setxattr(host.c_str(), kAttributeName, &value, 1, 0) == 0 ? 0 : errno;
    ::chmod(host.c_str(), st.st_mode & 07777);
  }
  return keeps_none(err) ? 0 : err;
}

}  // namespace

uint8_t kept_attributes(const std::string& host, bool folder) {
  char value = 0;
  if (::getxattr(host.c_str(), kAttributeName, &value, 1) == 1) return uint8_t(value) & kKeptBits;
  return folder ? 0 : kKeptArchive;
}

int path_attributes(std::string_view dos, HostAttributes* attributes) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return errno;
  attributes->folder = S_ISDIR(st.st_mode);
  attributes->read_only = !attributes->folder && is_read_only(AT_FDCWD, host.c_str(), st);
  attributes->kept = kept_attributes(host, attributes->folder);
  return 0;
}

int set_path_attributes(std::string_view dos, bool read_only, uint8_t kept) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return errno;
  if (int err = write_kept(host, st, kept & kKeptBits)) return err;
  if (S_ISDIR(st.st_mode)) return 0;
  const mode_t mode = st.st_mode & 07777;
  const mode_t wanted = read_only ? mode & ~mode_t(0222) : mode | S_IWUSR;
  if (wanted != mode && ::chmod(host.c_str(), wanted) != 0) return errno;
  return 0;
}

bool is_device(int fd) {
  struct stat st;
  return ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
}

}  // namespace dosrt::host
