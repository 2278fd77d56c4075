#include "dosrt/host/config_folders.h"

#include <string_view>

#include "dosrt/host/boundary.h"
#include "dosrt/host/convert.h"
#include "dosrt/host/host_env.h"

namespace dosrt::host {

namespace {

std::string user_folder() {
  if (const char* config = host_setting("XDG_CONFIG_HOME"); config && config[0] == '/')
    return std::string(config) + "/dosrt";
  if (const char* home = host_setting("HOME"); home && home[0] == '/') return std::string(home) + "/.config/dosrt";
  return "";
}

std::vector<std::string> site_folders() {
  std::vector<std::string> folders;
  const char* dirs = host_setting("XDG_CONFIG_DIRS");
  std::string_view rest = dirs ? dirs : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    if (!dir.empty() && dir[0] == '/') folders.push_back(std::string(dir) + "/dosrt");
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  if (folders.empty()) folders.push_back("/etc/xdg/dosrt");
  return folders;
}

}  // namespace

std::vector<std::string> config_folders() {
  std::vector<std::string> folders;
  std::vector<std::string> places = site_folders();
  places.insert(places.begin(), user_folder());
  for (const std::string& folder : places) {
    std::string dos = folder;
    if (folder.empty() || (host_is_utf8() && !utf8_to_cp932(folder, &dos))) continue;
    folders.push_back(dos);
  }
  return folders;
}

}  // namespace dosrt::host
