#include "dosrt/machine/image_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dosrt/machine/fatal.h"
#include "dosrt/machine/image.h"

namespace dosrt {

namespace {

std::string tmp_fallback_folder() { return "/tmp/dosrt-" + std::to_string(getuid()); }

std::string nonempty_env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : "";
}

// Makes every missing folder of `folder` with mode 0700.
void make_folders(const std::string& folder) {
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      fatal("cannot make the machine folder " + part + ": " + std::strerror(errno));
    if (at == std::string::npos) return;
  }
}

}  // namespace

// Another user could read or replace the image in a shared folder under /tmp.
void check_private_folder(const std::string& folder) {
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) fatal("cannot use the machine folder " + folder + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) fatal("refusing the machine folder " + folder + ": it is not a folder; set DOSRT_MACHINE");
  if (st.st_uid != getuid()) fatal("refusing the machine folder " + folder + ": it belongs to another user; set DOSRT_MACHINE");
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    fatal("refusing the machine folder " + folder + ": others may write to it; set DOSRT_MACHINE");
}

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string persistent_machine_path() {
  std::string chosen = nonempty_env("DOSRT_MACHINE");
  if (!chosen.empty()) return chosen;
  std::string runtime_dir = nonempty_env("XDG_RUNTIME_DIR");
  if (!runtime_dir.empty()) return runtime_dir + "/dosrt/machine";
  return tmp_fallback_folder() + "/machine";
}

bool prepare_image_folder(const std::string& image_path, bool create) {
  std::string folder = folder_of(image_path);
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT) fatal("cannot use the machine folder " + folder + ": " + std::strerror(errno));
    if (!create) return false;
    make_folders(folder);
  }
  if (folder == tmp_fallback_folder() && nonempty_env("DOSRT_MACHINE").empty()) check_private_folder(folder);
  return true;
}

}  // namespace dosrt
