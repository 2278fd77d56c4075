#include "dosrt/host/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "dosrt/base/characters.h"
#include "dosrt/host/boundary.h"
#include "dosrt/host/convert.h"
#include "dosrt/host/drives.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/host_env.h"
#include "dosrt/host/run_drives.h"

namespace dosrt::host {

std::string join_path(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

namespace {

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
  std::string exact = join_path(folder, name);
  if (entry_exists(exact)) {
    *host = exact;
    return true;
  }
  std::string other;
  if (!find_ignoring_case(folder, name, &other)) return false;
  *host = join_path(folder, other);
  return true;
}

}  // namespace

const char* drive_folder(char letter) {
  char name[] = "DOSRT_DRIVE_?";
  name[sizeof name - 2] = base::ascii_upper(letter);
  if (const char* folder = host_setting(name)) return folder;
  if (const char* folder = run_drive_folder(letter)) return folder;
  return name[sizeof name - 2] == 'Z' ? "/" : nullptr;
}

namespace {

// Calls f with each byte of name as case folding sees it.
template <class F>
void for_each_folded(std::string_view name, F f) {
  bool cp932_names = !host_is_utf8();
  for (size_t i = 0; i < name.size(); ++i) {
    if (cp932_names && base::sjis_char_length(name.data(), i, name.size()) == 2) {
      f(name[i]);
      f(name[++i]);  // the second byte of a double-byte character stays as it is
      continue;
    }
    f(base::ascii_upper(name[i]));
  }
}

}  // namespace

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  char small[256];
  std::string large(a.size() > sizeof small ? a.size() : 0, '\0');
  char* folded = a.size() > sizeof small ? large.data() : small;
  size_t n = 0;
  for_each_folded(a, [&](char c) { folded[n++] = c; });
  size_t i = 0;
  bool same = true;
  for_each_folded(b, [&](char c) { same = same && folded[i++] == c; });
  return same;
}

size_t case_folded_hash(std::string_view name) {
  size_t hash = 14695981039346656037ull;  // FNV-1a
  for_each_folded(name, [&](char c) { hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull; });
  return hash;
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
    if (base::is_path_separator(c)) {
      finish_component();
      ended_with_separator = true;
      continue;
    }
    current.push_back(c);
    ended_with_separator = false;
    if (base::sjis_char_length(dos.data(), i, dos.size()) == 2) current.push_back(dos[++i]);
  }
  bool last_was_dot = current == "." || current == "..";
  finish_component();
  *names_folder = ended_with_separator || last_was_dot || components->empty();
}

int step_through(const std::vector<std::string>& steps, std::vector<std::string>* components) {
  for (const std::string& step : steps) {
    if (step != "..") {
      components->push_back(step);
    } else if (components->empty()) {
      return ENOTDIR;  // above the root
    } else {
      components->pop_back();
    }
  }
  return 0;
}

int split_dos_path(std::string_view dos, DosPath* out) {
  *out = DosPath{};
  char letter = 0;
  if (dos.size() >= 2 && dos[1] == ':' && base::ascii_upper(dos[0]) >= 'A' && base::ascii_upper(dos[0]) <= 'Z') {
    letter = base::ascii_upper(dos[0]);
    dos.remove_prefix(2);
  }
  const bool absolute = !dos.empty() && base::is_path_separator(dos[0]);
  out->letter = letter;
  out->from_root = absolute;
  if (int err = path_start(letter, absolute, &out->base, nullptr)) return err;
  split_components(dos, &out->components, &out->names_folder);
  const auto& c = out->components;
  if (std::find(c.begin(), c.end(), "..") == c.end()) return 0;
  // Stepping back is worked out on the DOS names, from the drive's root.
  std::vector<std::string> names;
  if (int err = path_start(letter, absolute, &out->base, &names)) return err;
  if (int err = step_through(out->components, &names)) return err;
  out->components = std::move(names);
  out->from_root = true;
  return 0;
}

bool is_drive_root(const DosPath& path, size_t count) {
  if (count > 0) return false;  // no component steps back
  if (path.from_root) return true;
  std::string base;
  std::vector<std::string> below;
  return path_start(path.letter, false, &base, &below) != 0 || below.empty();
}

namespace {

// The keys under which folders are remembered: a walk's by where it starts
// and its components, a folder's text by kTextKey and the text.
constexpr char kTextKey[] = "\x01";

std::string walk_key(const DosPath& path, size_t count) {
  std::string key = path.base;
  for (size_t i = 0; i < count; ++i) {
    key.push_back('\0');
    key.append(path.components[i]);
  }
  return key;
}

// Looks up the first count components as folders; "" is the current folder.
// A folder is looked up once per run and remembered.
int walk_folders(const DosPath& path, size_t count, std::string* folder) {
  std::string key = walk_key(path, count);
  if (cached_folder(key, folder)) return 0;
  *folder = path.base;
  for (size_t i = 0; i < count; ++i) {
    std::string name;
    if (host_name(path.components[i], &name) != 0) return ENOTDIR;
    std::string next;
    if (name == ".." || !resolve(*folder, name, &next)) return ENOTDIR;  // ".." is stepped through before
    if (!is_folder(next)) return ENOTDIR;
    *folder = next;
  }
  remember_folder(key, *folder);
  return 0;
}

}  // namespace

int map_folder(const DosPath& path, size_t count, std::string* host) {
  if (int err = walk_folders(path, count, host)) return err;
  if (host->empty()) host->assign(1, '.');
  return 0;
}

namespace {

// A path that ends in a name, cut after its last separator into the folder's
// text ("" for none) and the name.  False for a path that ends in a
// separator, "." or "..", and for one with a drive but no separator: those
// take the whole split.
bool cut_at_name(std::string_view dos, std::string_view* folder, std::string_view* name) {
  size_t cut = 0;
  for (size_t i = 0; i < dos.size(); i += base::sjis_char_length(dos.data(), i, dos.size()))
    if (base::is_path_separator(dos[i])) cut = i + 1;
  *folder = dos.substr(0, cut);
  *name = dos.substr(cut);
  bool drive_alone = cut == 0 && dos.size() >= 2 && dos[1] == ':';
  return !name->empty() && *name != "." && *name != ".." && !drive_alone;
}

// The host folder a folder's text leads to, looked up once per run.
int folder_from_text(std::string_view text, std::string* host_folder) {
  std::string key(kTextKey);
  key.append(text);
  if (cached_folder(key, host_folder)) return 0;
  DosPath path;
  if (int err = split_dos_path(text, &path)) return err;
  if (int err = walk_folders(path, path.components.size(), host_folder)) return err;
  remember_folder(key, *host_folder);
  return 0;
}

// Where dos leads: the host folder holding its last component and that
// component's host spelling, or, when dos names a folder, that folder
// (*names_folder, name left empty).
int locate(std::string_view dos, std::string* folder, std::string* name, bool* names_folder) {
  std::string_view folder_text, name_text;
  *names_folder = false;
  if (cut_at_name(dos, &folder_text, &name_text)) {
    if (int err = folder_from_text(folder_text, folder)) return err;
    return host_name(name_text, name);
  }
  DosPath path;
  if (int err = split_dos_path(dos, &path)) return err;
  if (path.names_folder) {
    *names_folder = true;
    return map_folder(path, path.components.size(), folder);
  }
  if (int err = walk_folders(path, path.components.size() - 1, folder)) return err;
  return host_name(path.components.back(), name);
}

}  // namespace

int map_existing(std::string_view dos, std::string* host) {
  if (dos.empty()) return ENOENT;
  std::string folder, name;
  bool names_folder;
  if (int err = locate(dos, &folder, &name, &names_folder)) return err;
  if (names_folder) {
    *host = folder;
    return 0;
  }
  return resolve(folder, name, host) ? 0 : ENOENT;
}

int with_existing_file(std::string_view dos, const std::function<int(const std::string& host)>& attempt) {
  if (dos.empty()) return ENOENT;
  std::string folder, name, other;
  bool names_folder;
  if (int err = locate(dos, &folder, &name, &names_folder)) return err;
  if (names_folder) return attempt(folder);
  int err = attempt(join_path(folder, name));
  if (err != ENOENT || !find_ignoring_case(folder, name, &other)) return err;
  return attempt(join_path(folder, other));
}

int map_new(std::string_view dos, std::string* host) {
  std::string folder, name;
  bool names_folder;
  if (int err = locate(dos, &folder, &name, &names_folder)) return err;
  if (names_folder) return ENOTDIR;
  *host = join_path(folder, spelling_for_new(folder, name));
  return 0;
}

}  // namespace dosrt::host
