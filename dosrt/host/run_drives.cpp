#include "dosrt/host/run_drives.h"

#include <map>

#include "dosrt/base/characters.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

std::map<char, std::string>& run_drives() {
  static std::map<char, std::string> drives;
  return drives;
}

}  // namespace

char give_folder_a_drive(const std::string& host_folder) {
  auto& drives = run_drives();
  for (const auto& [letter, folder] : drives)
    if (folder == host_folder) return letter;
  for (char letter = 'Y'; letter >= 'A'; --letter) {
    if (drive_folder(letter)) continue;
    drives[letter] = host_folder;
    forget_folders();  // the current drive may be this one now
    return letter;
  }
  return 0;
}

const char* run_drive_folder(char letter) {
  auto& drives = run_drives();
  auto it = drives.find(base::ascii_upper(letter));
  return it == drives.end() ? nullptr : it->second.c_str();
}

void forget_run_drives() { run_drives().clear(); }

}  // namespace dosrt::host
