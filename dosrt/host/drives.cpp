#include "dosrt/host/drives.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

#include "dosrt/base/characters.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/paths.h"
#include "dosrt/host/run_drives.h"

namespace dosrt::host {

namespace {

using Components = std::vector<std::string>;  // CP932 names below a drive's root

// The longest DOS folder name function 47h can hand over, without its NUL.
constexpr size_t kMaxFolderName = 63;

// Set once x86 code selects a drive or changes a folder; until then the
// current drive and its folder follow the host's current folder.
struct State {
  bool kept = false;
  char current = 0;
  std::map<char, Components> folders;  // every drive's, the current one's included
  std::string current_host;            // the current drive's current folder on the host
};

State& state() {
  static State s;
  return s;
}

std::string real_path(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string host_current_folder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// The part of host below folder ("" for folder itself), or false when folder
// does not hold it.  Both are absolute and free of links.
bool below(const std::string& folder, const std::string& host, std::string* rest) {
  if (folder == "/") {
    *rest = host.substr(1);
    return true;
  }
  if (host.compare(0, folder.size(), folder) != 0) return false;
  if (host.size() == folder.size()) {
    rest->clear();
    return true;
  }
  if (host[folder.size()] != '/') return false;
  *rest = host.substr(folder.size() + 1);
  return true;
}

// The host names of a relative host path as DOS components.
int components_of(const std::string& rest, Components* out) {
  out->clear();
  size_t from = 0;
  while (from < rest.size()) {
    size_t slash = rest.find('/', from);
    if (slash == std::string::npos) slash = rest.size();
    std::string name;
    if (slash > from) {
      if (int err = dos_name(rest.substr(from, slash - from), &name)) return err;
      out->push_back(std::move(name));
    }
    from = slash + 1;
  }
  return 0;
}

size_t name_length(const Components& c) {
  size_t n = c.empty() ? 0 : c.size() - 1;
  for (const std::string& name : c) n += name.size();
  return n;
}

// The drive whose folder holds the host's current folder, the longest one.
// A drive the run gave a folder of an argument is never taken: host paths in
// the environment (TMP, PATH) keep the meaning they have on the usual drive.
char drive_of_host_folder() {
  std::vector<std::pair<char, const char*>> drives;
  bool only_roots = true;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (run_drive_folder(letter)) continue;
    if (const char* folder = drive_folder(letter)) {
      drives.emplace_back(letter, folder);
      only_roots = only_roots && std::string_view(folder) == "/";
    }
  }
  if (only_roots) return drives.front().first;  // the host root holds every folder
  const std::string here = host_current_folder();
  char best = 'Z';
  size_t longest = 0;
  std::string rest;
  for (auto [letter, folder] : drives) {
    const std::string real = real_path(folder);
    if (real.empty() || !below(real, here, &rest)) continue;
    if (real.size() > longest) {
      best = letter;
      longest = real.size();
    }
  }
  return best;
}

// A drive's current folder; the current drive's is the host's current folder
// until the runtime keeps it.
int folder_components(char letter, Components* out) {
  State& s = state();
  if (s.kept || letter != current_drive()) {
    auto it = s.folders.find(letter);
    *out = it == s.folders.end() ? Components{} : it->second;
    return 0;
  }
  const std::string real = real_path(drive_folder(letter));
  std::string rest;
  if (real.empty() || !below(real, host_current_folder(), &rest)) return ENOENT;
  return components_of(rest, out);
}

// From here on the runtime keeps the state: the current drive and its folder
// as they are now (its root when the host's current folder lies on no drive).
int keep_state() {
  State& s = state();
  if (s.kept) return 0;
  const char letter = current_drive();
  Components here;
  int err = folder_components(letter, &here);
  if (err && err != ENOENT) return err;
  s.current = letter;
  s.current_host = err ? drive_folder(letter) : "";
  s.folders[letter] = std::move(here);
  s.kept = true;
  return 0;
}

// The host folder of components below a drive's root, each looked up as
// DOS looks names up; *respelled holds them as the host spells them.
int host_folder(const char* root, const Components& components, std::string* host, Components* respelled) {
  DosPath path;
  path.base = root;
  path.components = components;
  path.names_folder = true;
  if (int err = map_folder(path, components.size(), host)) return err;
  std::string rest;
  if (host->size() > path.base.size()) rest = host->substr(path.base.size() + (path.base.back() == '/' ? 0 : 1));
  return components_of(rest, respelled);
}

}  // namespace

char current_drive() {
  State& s = state();
  return s.kept ? s.current : drive_of_host_folder();
}

int select_drive(char letter) {
  letter = base::ascii_upper(letter);
  const char* root = drive_folder(letter);
  if (!root) return ENODEV;
  if (int err = keep_state()) return err;
  State& s = state();
  if (letter == s.current) return 0;
  std::string host;
  Components respelled;
  if (int err = host_folder(root, s.folders[letter], &host, &respelled)) return err;
  s.current = letter;
  s.current_host = std::move(host);
  s.folders[letter] = std::move(respelled);
  forget_folders();  // relative paths lead elsewhere now
  return 0;
}

int current_folder(char letter, std::string* folder) {
  letter = base::ascii_upper(letter);
  if (!drive_folder(letter)) return ENODEV;
  Components components;
  if (int err = folder_components(letter, &components)) return err;
  if (name_length(components) > kMaxFolderName) return ENAMETOOLONG;
  folder->clear();
  for (const std::string& name : components) {
    if (!folder->empty()) folder->push_back('\\');
    folder->append(name);
  }
  return 0;
}

int change_folder(std::string_view dos) {
  char letter = 0;
  if (dos.size() >= 2 && dos[1] == ':' && base::ascii_upper(dos[0]) >= 'A' && base::ascii_upper(dos[0]) <= 'Z') {
    letter = base::ascii_upper(dos[0]);
    dos.remove_prefix(2);
  }
  if (letter == 0) letter = current_drive();
  const char* root = drive_folder(letter);
  if (!root) return ENODEV;
  if (int err = keep_state()) return err;
  State& s = state();
  if (dos.empty()) return ENOTDIR;
  std::vector<std::string> steps;
  bool names_folder = false;
  split_components(dos, &steps, &names_folder);
  Components components;
  if (dos[0] != '\\' && dos[0] != '/') components = s.folders[letter];
  if (int err = step_through(steps, &components)) return err;
  std::string host;
  Components respelled;
  if (int err = host_folder(root, components, &host, &respelled)) return err;
  if (name_length(respelled) > kMaxFolderName) return ENAMETOOLONG;
  if (letter == s.current) s.current_host = std::move(host);
  s.folders[letter] = std::move(respelled);
  forget_folders();  // relative paths lead elsewhere now
  return 0;
}

int disk_space(char letter, uint64_t* total, uint64_t* free) {
  const char* root = drive_folder(letter);
  if (!root) return ENODEV;
  struct statvfs fs;
  if (::statvfs(root, &fs) != 0) return errno;
  *total = uint64_t(fs.f_blocks) * fs.f_frsize;
  *free = uint64_t(fs.f_bavail) * fs.f_frsize;
  return 0;
}

int path_start(char letter, bool absolute, std::string* base, std::vector<std::string>* below_root) {
  State& s = state();
  base->clear();
  if (below_root) below_root->clear();
  const bool named = letter != 0;
  if (!named && !absolute && !s.kept && !below_root) return 0;  // the host's current folder
  if (!named) letter = current_drive();
  const char* root = drive_folder(letter);
  if (!root) return ENODEV;
  if (absolute) {
    *base = root;
    return 0;
  }
  Components components;
  if (int err = folder_components(letter, &components)) {
    // The host's current folder lies on no drive: a path on the current drive
    // starts there, one that names the drive at its root; neither has a
    // folder to step back into.
    if (named) *base = root;
    return err == ENOENT ? 0 : err;
  }
  if (below_root) {
    *base = root;
    *below_root = std::move(components);
    return 0;
  }
  if (letter != current_drive()) {
    Components respelled;
    return host_folder(root, components, base, &respelled);
  }
  if (s.kept) *base = s.current_host;
  return 0;
}

void reset_drives() {
  state() = State{};
  forget_folders();
}

}  // namespace dosrt::host
