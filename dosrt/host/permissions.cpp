#include "dosrt/host/permissions.h"

#include <fcntl.h>
#include <unistd.h>

namespace dosrt::host {

bool is_read_only(int dirfd, const char* path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || ::faccessat(dirfd, path, W_OK, AT_EACCESS) != 0;
}

}  // namespace dosrt::host
