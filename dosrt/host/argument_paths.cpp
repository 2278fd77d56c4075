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

bool is_folder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/a/b": at least one folder below the root, and the first of them ("/a")
// is there; what follows may be missing.
bool names_host_path(std::string_view path) {
  if (path.empty() || path[0] != '/') return false;
  Names names = names_of(path, true);
  if (names.size() < 2) return false;
  std::string first(path.substr(0, size_t(names[0].data() + names[0].size() - path.data())));
  return is_folder(first);
}

// A "\" that is not the second byte of a double-byte character.
bool holds_backslash(std::string_view name) {
  const bool cp932_names = !host_is_utf8();
  for (size_t i = 0; i < name.size(); ++i) {
    if (cp932_names && base::is_sjis_lead(static_cast<unsigned char>(name[i]))) {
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

namespace {

// The DOS form of a host path ("~", "~/...", or "/a/..." whose first folder
// is there); false for any other path.
bool host_path_form(std::string_view path, std::string* dos) {
  if (path == "~" || path.starts_with("~/")) {
    const char* home = host_setting("HOME");
    if (!home || home[0] != '/') return false;
    std::string host = home + std::string(path.substr(1));
    if (!drive_form(host, dos)) *dos = host;
    return true;
  }
  return names_host_path(path) && drive_form(std::string(path), dos);
}

// Where an option word's value starts ("/name=value", else "/name:value"),
// or npos for a word that is no option or has no value.
size_t option_value_start(std::string_view word) {
  if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) return std::string_view::npos;
  size_t separator = word.find('=', 1);
  if (separator == std::string_view::npos) separator = word.find(':', 1);
  return separator == std::string_view::npos ? separator : separator + 1;
}

// A word DOS reads as a path: one with a drive or a separator in it.
bool looks_like_path(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':' && base::ascii_upper(path[0]) >= 'A' && base::ascii_upper(path[0]) <= 'Z')
    return true;
  return path.find('/') != std::string_view::npos || path.find('\\') != std::string_view::npos;
}

}  // namespace

ArgumentWord read_argument_word(const std::string& word) {
  ArgumentWord out;
  size_t marks = 0;
  while (marks < 2 && marks < word.size() && is_command_mark(word[marks])) ++marks;
  const std::string_view path = std::string_view(word).substr(marks);
  if (host_path_form(path, &out.path)) {
    out.kept = word.substr(0, marks);
    out.may_be_path = true;
    return out;
  }
  const size_t value = option_value_start(word);
  if (value != std::string_view::npos && host_path_form(std::string_view(word).substr(value), &out.path)) {
    out.kept = word.substr(0, value);
    out.may_be_path = true;
    return out;
  }
  out.kept = word.substr(0, marks);
  out.path = std::string(path);
  out.may_be_path = !path.starts_with("/") && looks_like_path(path);
  return out;
}

std::string dos_form_of_word(const std::string& word) {
  ArgumentWord read = read_argument_word(word);
  return read.kept + read.path;
}

}  // namespace dosrt::host
