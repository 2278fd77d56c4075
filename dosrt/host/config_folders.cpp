#include "dosrt/host/config_folders.h"


#include "dosrt/host/boundary.h"
#include "dosrt/host/convert.h"
#include "dosrt/host/host_env.h"
#include "dosrt/host/native_files.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

std::string user_folder() {
  if (const char* config = host_setting("XDG_CONFIG_HOME"); config && config[0] == '/')
    return std::string(config) + "/dosrt";
  if (const char* home = host_setting("HOME"); home && home[0] == '/') return std::string(home) + "/.config/dosrt";
  return "";
}

std::string installed_folder() {
  const std::string exe = own_executable();
  if (exe.empty()) return "";
  std::string prefix = folder_of(folder_of(exe));
  return (prefix == "/" ? "" : prefix) + "/share/dosrt";
}

}  // namespace

std::vector<std::string> config_folders() {
  std::vector<std::string> folders;
  for (const std::string& folder : {user_folder(), installed_folder()}) {
    std::string dos = folder;
    if (folder.empty() || (host_is_utf8() && !utf8_to_cp932(folder, &dos))) continue;
    folders.push_back(dos);
  }
  return folders;
}

}  // namespace dosrt::host
