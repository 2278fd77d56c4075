#include "dosrt/host/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "dosrt/host/attributes.h"
#include "dosrt/host/paths.h"
#include "dosrt/host/permissions.h"

namespace dosrt::host {

namespace {

void fill_status(FolderEntry* entry, const struct statx& stx) {
  entry->folder = S_ISDIR(stx.stx_mode);
  entry->size = entry->folder ? 0 : uint64_t(stx.stx_size);
  entry->mtime = int64_t(stx.stx_mtime.tv_sec);
  entry->device = uint64_t(makedev(stx.stx_dev_major, stx.stx_dev_minor));
  entry->inode = uint64_t(stx.stx_ino);
}

}  // namespace

int list_files(const std::string& host_folder, bool folders,
               const std::function<bool(const std::string& dos_name)>& wanted,
               const std::function<void(const FolderEntry&)>& take) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(host_folder.c_str()), ::closedir);
  if (!dir) return errno;
  int fd = ::dirfd(dir.get());
  ListedFolder folder(fd);
  FolderEntry entry;
  while (struct dirent* e = ::readdir(dir.get())) {
    if (e->d_name[0] == '.' || (e->d_type == DT_DIR && !folders)) continue;
    entry.host_name = e->d_name;
    if (dos_name(entry.host_name, &entry.dos_name) != 0) entry.dos_name.clear();
    if (!wanted(entry.dos_name)) continue;
    struct statx stx;
    if (::statx(fd, e->d_name, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &stx) != 0) continue;
    if (!S_ISREG(stx.stx_mode) && !(folders && S_ISDIR(stx.stx_mode))) continue;
    fill_status(&entry, stx);
    entry.writable = entry.folder || !folder.is_read_only(e->d_name, stx);
    entry.kept = kept_attributes(join_path(host_folder, entry.host_name), entry.folder);
    take(entry);
  }
  return 0;
}

int folder_entry(const std::string& host_folder, FolderEntry* entry) {
  struct statx stx;
  if (::statx(AT_FDCWD, host_folder.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &stx) != 0) return errno;
  if (!S_ISDIR(stx.stx_mode)) return ENOTDIR;
  fill_status(entry, stx);
  entry->writable = true;
  entry->kept = kept_attributes(host_folder, true);
  return 0;
}

}  // namespace dosrt::host
