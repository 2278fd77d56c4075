#include "dosrt/host/argument_paths.h"

#include <sys/stat.h>

#include <string_view>
#include <vector>

#include "dosrt/base/characters.h"
#include "dosrt/host/boundary.h"
#include "dosrt/host/host_env.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

using Names = std::vector<std::string_view>;

bool is_command_mark(char c) { return c == '+' || c == '-' || c == '*'; }

// The names of a host path; empty ones (from "//" or a trailing "/") dropped,
// and "." too unless keep_dots.
Names names_of(std::string_view path, bool keep_dots) {
  Names names;
  for (size_t at = 0; at <= path.size();) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view name = path.substr(at, slash - at);
    if (!name.empty() && (keep_dots || name != ".")) names.push_back(name);
    at = slash + 1;
  }
  return names;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool is_folder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/a/b": at least one folder below the root, and the path or its folder is there.
bool names_host_path(std::string_view path) {
  if (path.empty() || path[0] != '/' || names_of(path, true).size() < 2) return false;
  std::string whole(path);
  if (exists(whole)) return true;
  while (whole.size() > 1 && whole.back() == '/') whole.pop_back();
  return is_folder(whole.substr(0, whole.rfind('/')));
}

// A "\" that is not the second byte of a double-byte character.
bool holds_backslash(std::string_view name) {
  const bool cp932_names = !host_is_utf8();
  for (size_t i = 0; i < name.size(); ++i) {
    if (cp932_names && is_sjis_lead(static_cast<unsigned char>(name[i]))) {
      ++i;
      continue;
    }
    if (name[i] == '\\') return true;
  }
  return false;
}

// How many leading names of path the drive's folder covers, or -1 when it
// does not hold the path (or the rest would climb above the drive's root).
int covered_names(const Names& path, char letter) {
  const char* folder = drive_folder(letter);
  if (!folder || folder[0] != '/') return -1;
  Names root = names_of(folder, false);
  if (root.size() > path.size()) return -1;
  for (size_t i = 0; i < root.size(); ++i)
    if (root[i] != path[i]) return -1;
  int depth = 0;
  for (size_t i = root.size(); i < path.size(); ++i)
    if ((path[i] == ".." ? --depth : ++depth) < 0) return -1;
  return int(root.size());
}

// The DOS form of an absolute host path, or false when no drive holds it.
bool drive_form(const std::string& host, std::string* dos) {
  Names names = names_of(host, false);
  for (std::string_view name : names)
    if (holds_backslash(name)) return false;
  char best = 0;
  int best_covered = -1;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    int covered = covered_names(names, letter);
    if (covered >= 0 && covered >= best_covered) {  // the later letter wins a tie
      best = letter;
      best_covered = covered;
    }
  }
  if (!best) return false;
  *dos = std::string(1, best) + ":";
  for (size_t i = size_t(best_covered); i < names.size(); ++i) {
    dos->push_back('\\');
    dos->append(names[i]);
  }
  if (size_t(best_covered) == names.size() || host.back() == '/') dos->push_back('\\');
  return true;
}

}  // namespace

std::string dos_form_of_word(const std::string& word) {
  size_t marks = 0;
  while (marks < 2 && marks < word.size() && is_command_mark(word[marks])) ++marks;
  const std::string prefix = word.substr(0, marks);
  const std::string_view path = std::string_view(word).substr(marks);
  std::string dos;
  if (path == "~" || path.starts_with("~/")) {
    const char* home = host_setting("HOME");
    if (!home || home[0] != '/') return word;
    std::string host = home + std::string(path.substr(1));
    return prefix + (drive_form(host, &dos) ? dos : host);
  }
  if (!names_host_path(path)) return word;
  return drive_form(std::string(path), &dos) ? prefix + dos : word;
}

}  // namespace dosrt::host
