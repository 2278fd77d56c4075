#include "dosrt/host/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dosrt/host/host_env.h"

namespace dosrt::host {

std::string private_folder() {
  if (const char* runtime = host_setting("XDG_RUNTIME_DIR")) return std::string(runtime) + "/dosrt";
  return private_folder_under_tmp();
}

std::string private_folder_under_tmp() { return "/tmp/dosrt-" + std::to_string(getuid()); }

int make_private_folders(const std::string& folder, std::string* failed) {
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *failed = part;
      return errno;
    }
    if (at == std::string::npos) return 0;
  }
}

std::string private_folder_problem(const std::string& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != getuid()) return "it belongs to another user";
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return "others may write to it";
  return "";
}

}  // namespace dosrt::host
