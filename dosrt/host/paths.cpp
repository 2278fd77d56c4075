#include "dosrt/host/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "dosrt/host/boundary.h"
#include "dosrt/host/codepage.h"
#include "dosrt/host/convert.h"
#include "dosrt/host/drives.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/host_env.h"

namespace dosrt::host {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::string join(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

bool is_folder(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool entry_exists(const std::string& host) {
  struct stat st;
  return ::lstat(host.c_str(), &st) == 0;
}

// Resolves one component inside folder: the exact name, else another case.
bool resolve(const std::string& folder, const std::string& name, std::string* host) {
  std::string exact = join(folder, name);
  if (entry_exists(exact)) {
    *host = exact;
    return true;
  }
  std::string other;
  if (!find_ignoring_case(folder, name, &other)) return false;
  *host = join(folder, other);
  return true;
}

}  // namespace

const char* drive_folder(char letter) {
  char name[] = "DOSRT_DRIVE_?";
  name[sizeof name - 2] = ascii_upper(letter);
  if (const char* folder = host_setting(name)) return folder;
  return name[sizeof name - 2] == 'Z' ? "/" : nullptr;
}

std::string case_folded(std::string_view name) {
  std::string folded(name);
  bool cp932_names = !host_is_utf8();
  for (size_t i = 0; i < folded.size(); ++i) {
    if (cp932_names && sjis_char_length(folded.data(), i, folded.size()) == 2) {
      ++i;  // the second byte of a double-byte character stays as it is
      continue;
    }
    folded[i] = ascii_upper(folded[i]);
  }
  return folded;
}

std::string folder_of(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host_path.substr(0, slash);
}

int host_name(std::string_view dos_name, std::string* out) {
  if (!host_is_utf8()) {
    out->assign(dos_name);
    return 0;
  }
  return cp932_to_utf8(dos_name, out) ? 0 : EILSEQ;
}

int dos_name(std::string_view host_name, std::string* out) {
  if (!host_is_utf8()) {
    out->assign(host_name);
    return 0;
  }
  return utf8_to_cp932(host_name, out) ? 0 : EILSEQ;
}

void split_components(std::string_view dos, std::vector<std::string>* components, bool* names_folder) {
  components->clear();
  std::string current;
  bool ended_with_separator = true;
  auto finish_component = [&] {
    if (!current.empty() && current != ".") components->push_back(std::move(current));
    current.clear();
  };
  // Split first, by the Shift-JIS rule, then look at each component.
  for (size_t i = 0; i < dos.size(); ++i) {
    char c = dos[i];
    if (is_separator(c)) {
      finish_component();
      ended_with_separator = true;
      continue;
    }
    current.push_back(c);
    ended_with_separator = false;
    if (sjis_char_length(dos.data(), i, dos.size()) == 2) current.push_back(dos[++i]);
  }
  bool last_was_dot = current == "." || current == "..";
  finish_component();
  *names_folder = ended_with_separator || last_was_dot || components->empty();
}

int split_dos_path(std::string_view dos, DosPath* out) {
  *out = DosPath{};
  char letter = 0;
  if (dos.size() >= 2 && dos[1] == ':' && ascii_upper(dos[0]) >= 'A' && ascii_upper(dos[0]) <= 'Z') {
    letter = ascii_upper(dos[0]);
    dos.remove_prefix(2);
  }
  int depth = 0;
  if (int err = path_start(letter, !dos.empty() && is_separator(dos[0]), &out->base, &depth)) return err;
  split_components(dos, &out->components, &out->names_folder);
  if (depth < 0) return 0;  // the host's own ".."
  for (const std::string& c : out->components) {
    if (c != "..") ++depth;
    else if (--depth < 0) return ENOTDIR;  // above the drive's root
  }
  return 0;
}

namespace {

// Looks up the first count components as folders; "" is the current folder.
int walk_folders(const DosPath& path, size_t count, std::string* folder) {
  *folder = path.base;
  for (size_t i = 0; i < count; ++i) {
    std::string name;
    if (host_name(path.components[i], &name) != 0) return ENOTDIR;
    std::string next;
    if (name == "..") {
      next = join(*folder, name);
    } else if (!resolve(*folder, name, &next)) {
      return ENOTDIR;
    }
    if (!is_folder(next)) return ENOTDIR;
    *folder = next;
  }
  return 0;
}

}  // namespace

int map_folder(const DosPath& path, size_t count, std::string* host) {
  if (int err = walk_folders(path, count, host)) return err;
  if (host->empty()) host->assign(1, '.');
  return 0;
}

int map_existing(std::string_view dos, std::string* host) {
  if (dos.empty()) return ENOENT;
  DosPath path;
  if (int err = split_dos_path(dos, &path)) return err;
  if (path.names_folder) return map_folder(path, path.components.size(), host);
  std::string folder, name;
  if (int err = walk_folders(path, path.components.size() - 1, &folder)) return err;
  if (int err = host_name(path.components.back(), &name)) return err;
  return resolve(folder, name, host) ? 0 : ENOENT;
}

int map_new(std::string_view dos, std::string* host) {
  DosPath path;
  if (int err = split_dos_path(dos, &path)) return err;
  if (path.names_folder) return ENOTDIR;
  std::string folder, name;
  if (int err = walk_folders(path, path.components.size() - 1, &folder)) return err;
  if (int err = host_name(path.components.back(), &name)) return err;
  if (!resolve(folder, name, host)) *host = join(folder, name);
  return 0;
}

}  // namespace dosrt::host
