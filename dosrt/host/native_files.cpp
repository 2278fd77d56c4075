#include "dosrt/host/native_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace dosrt::host {

int regular_files(const std::string& folder, std::vector<std::string>* names) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return errno;
  const int fd = ::dirfd(dir.get());
  errno = 0;
  while (struct dirent* e = ::readdir(dir.get())) {
    struct stat st;
    if (::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) names->push_back(e->d_name);
    errno = 0;
  }
  return errno;
}

int open_for_reading(const std::string& path, int* fd) {
  *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return *fd < 0 ? errno : 0;
}

std::string own_executable() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

}  // namespace dosrt::host
