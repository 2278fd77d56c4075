// The program's arguments as DOS hands them over.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dosrt/base/fatal.h"
#include "dosrt/host/argument_paths.h"
#include "dosrt/host/boundary.h"
#include "dosrt/host/convert.h"
#include "dosrt/host/native_files.h"
#include "dosrt/host/path_fit.h"
#include "dosrt/host/path_notes.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

bool is_executable_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// "." and empty components dropped, ".." taking back the one before it.
std::string normal_form(const std::string& path) {
  std::vector<std::string_view> kept;
  std::string_view rest(path);
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
      continue;
    }
    if (part == ".." && path[0] == '/') continue;  // nothing is above the root
    kept.push_back(part);
  }
  std::string out = path[0] == '/' ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) out.append(i ? "/" : "").append(kept[i]);
  return out.empty() ? "." : out;
}

// Made absolute against the current folder (kept relative when that is unknown).
std::string absolute(const std::string& path) {
  if (path.empty()) return path;
  if (path[0] == '/') return normal_form(path);
  char cwd[PATH_MAX];
  return normal_form(::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path);
}

// The host PATH searched as the shell does; an empty entry is the current folder.
std::string search_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest(path);
  for (;;) {
    size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (is_executable_file(candidate)) return absolute(candidate);
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

// The program's own full path: the running executable as the kernel gives
// it; where it cannot say, as started when that names a folder, else where
// PATH finds it.
std::string own_path(const char* argv0) {
  std::string exe = own_executable();
  if (!exe.empty()) return exe;
  std::string started = argv0 ? argv0 : "";
  if (started.find('/') != std::string::npos) return absolute(started);
  if (!started.empty()) {
    std::string found = search_path(started);
    if (!found.empty()) return found;
  }
  return started;
}

// The argument as typed is named when its text cannot be converted.
std::string to_dos(const std::string& host_text, int index, const char* typed) {
  if (!host_is_utf8()) return host_text;
  std::string dos;
  if (!utf8_to_cp932(host_text, &dos))
    base::fatal("argument " + std::to_string(index) + " cannot be written in code page 932: " + typed);
  return dos;
}

// Argument index (typed as typed) as the program is to see it; with limits,
// a path in it made to fit them, or the run refused.
std::string dos_argument(int index, const char* typed, const PathLimits& limits) {
  const ArgumentWord word = read_argument_word(typed);
  std::string path = to_dos(word.path, index, typed);
  if (limits.kept && word.may_be_path) {
    std::string fitted;
    char letter;
    const std::string what = "argument " + std::to_string(index) + " (" + typed + ")";
    std::string why = fit_dos_limits(path, &fitted, &letter);
    if (!why.empty()) refuse_unfit_path(what, why, limits.refusal_status);
    if (letter) note_drive_given(what, letter, drive_folder(letter));
    path = fitted;
  }
  return to_dos(word.kept, index, typed) + path;
}

}  // namespace

std::vector<std::string> dos_arguments(int argc, char** argv, const PathLimits& limits) {
  std::vector<std::string> out;
  std::string own = own_path(argc > 0 ? argv[0] : nullptr);
  out.push_back(to_dos(own, 0, own.c_str()));
  for (int i = 1; i < argc; ++i) out.push_back(dos_argument(i, argv[i], limits));
  return out;
}

}  // namespace dosrt::host
