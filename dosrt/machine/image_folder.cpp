#include "dosrt/machine/image_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dosrt/base/fatal.h"
#include "dosrt/host/private_folder.h"
#include "dosrt/machine/image.h"

namespace dosrt::machine {

namespace {

std::string nonempty_env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : "";
}

// Makes every missing folder of `folder` with mode 0700.
void make_folders(const std::string& folder) {
  std::string failed;
  if (int err = host::make_private_folders(folder, &failed))
    base::fatal("cannot make the machine folder " + failed + ": " + std::strerror(err));
}

}  // namespace

// Another user could read or replace the image in a shared folder under /tmp.
void check_private_folder(const std::string& folder) {
  std::string problem = host::private_folder_problem(folder);
  if (!problem.empty()) base::fatal("refusing the machine folder " + folder + ": " + problem + "; set DOSRT_MACHINE");
}

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string persistent_machine_path() {
  std::string chosen = nonempty_env("DOSRT_MACHINE");
  if (!chosen.empty()) return chosen;
  return host::private_folder() + "/machine";
}

bool prepare_image_folder(const std::string& image_path, bool create) {
  std::string folder = folder_of(image_path);
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT) base::fatal("cannot use the machine folder " + folder + ": " + std::strerror(errno));
    if (!create) return false;
    make_folders(folder);
  }
  if (folder == host::private_folder_under_tmp() && nonempty_env("DOSRT_MACHINE").empty()) check_private_folder(folder);
  return true;
}

}  // namespace dosrt::machine
