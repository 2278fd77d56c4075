#include "dosrt/host/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "dosrt/host/paths.h"
#include "dosrt/host/permissions.h"

namespace dosrt::host {

int list_files(const std::string& host_folder, std::vector<FolderEntry>* out) {
  out->clear();
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(host_folder.c_str()), ::closedir);
  if (!dir) return errno;
  int fd = ::dirfd(dir.get());
  while (struct dirent* e = ::readdir(dir.get())) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    if (::fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    FolderEntry entry;
    entry.host_name = e->d_name;
    if (dos_name(entry.host_name, &entry.dos_name) != 0) entry.dos_name.clear();
    entry.size = uint64_t(st.st_size);
    entry.mtime = int64_t(st.st_mtime);
    entry.writable = !is_read_only(fd, e->d_name, st);
    out->push_back(std::move(entry));
  }
  return 0;
}

}  // namespace dosrt::host
