#include "dosrt/host/permissions.h"

#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace dosrt::host {

bool is_read_only(int dirfd, const char* path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || ::faccessat(dirfd, path, W_OK, AT_EACCESS) != 0;
}

ListedFolder::ListedFolder(int dirfd) : dirfd_(dirfd), user_(::geteuid()) {
  struct stat st;
  struct statvfs vfs;
  if (::fstat(dirfd, &st) != 0 || ::fstatvfs(dirfd, &vfs) != 0) return;
  device_ = st.st_dev;
  takes_writes_ = (vfs.f_flag & ST_RDONLY) == 0;
}

bool ListedFolder::is_read_only(const char* name, const struct statx& stx) const {
  if ((stx.stx_mode & 0222) == 0) return true;
  bool immutable_known = (stx.stx_attributes_mask & STATX_ATTR_IMMUTABLE) != 0;
  bool certain = takes_writes_ && makedev(stx.stx_dev_major, stx.stx_dev_minor) == device_ &&
                 stx.stx_uid == user_ && (stx.stx_mode & S_IWUSR) != 0 && immutable_known &&
                 (stx.stx_attributes & STATX_ATTR_IMMUTABLE) == 0;
  return !certain && ::faccessat(dirfd_, name, W_OK, AT_EACCESS) != 0;
}

}  // namespace dosrt::host
