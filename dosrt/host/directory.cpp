#include "dosrt/host/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "dosrt/host/paths.h"
#include "dosrt/host/permissions.h"

namespace dosrt::host {

int list_files(const std::string& host_folder, const std::function<bool(const std::string& dos_name)>& wanted,
               const std::function<void(const FolderEntry&)>& take) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(host_folder.c_str()), ::closedir);
  if (!dir) return errno;
  int fd = ::dirfd(dir.get());
  ListedFolder folder(fd);
  FolderEntry entry;
  while (struct dirent* e = ::readdir(dir.get())) {
    if (e->d_name[0] == '.' || e->d_type == DT_DIR) continue;
    entry.host_name = e->d_name;
    if (dos_name(entry.host_name, &entry.dos_name) != 0) entry.dos_name.clear();
    if (!wanted(entry.dos_name)) continue;
    struct statx stx;
    if (::statx(fd, e->d_name, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &stx) != 0 || !S_ISREG(stx.stx_mode))
      continue;
    entry.size = uint64_t(stx.stx_size);
    entry.mtime = int64_t(stx.stx_mtime.tv_sec);
    entry.writable = !folder.is_read_only(e->d_name, stx);
    entry.device = uint64_t(makedev(stx.stx_dev_major, stx.stx_dev_minor));
    entry.inode = uint64_t(stx.stx_ino);
    take(entry);
  }
  return 0;
}

}  // namespace dosrt::host
