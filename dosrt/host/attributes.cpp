#include "dosrt/host/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "dosrt/host/paths.h"
#include "dosrt/host/permissions.h"

namespace dosrt::host {

int path_attributes(std::string_view dos, bool* folder, bool* read_only) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return errno;
  *folder = S_ISDIR(st.st_mode);
  *read_only = is_read_only(AT_FDCWD, host.c_str(), st);
  return 0;
}

int set_read_only(std::string_view dos, bool read_only) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return errno;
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
