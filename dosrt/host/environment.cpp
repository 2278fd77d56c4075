// The DOS environment of a program, made from the host's.
#include <cstring>
#include <string>
#include <vector>

#include "dosrt/base/fatal.h"
#include "dosrt/host/boundary.h"
#include "dosrt/host/convert.h"
#include "dosrt/host/host_env.h"
#include "dosrt/host/private_folder.h"

extern char** environ;

namespace dosrt::host {

namespace {

bool convert(const std::string& host_text, std::string* dos) {
  if (!host_is_utf8()) {
    *dos = host_text;
    return true;
  }
  return utf8_to_cp932(host_text, dos);
}

// The private folder as the DOS side spells it; the one under /tmp when the
// code page cannot hold $XDG_RUNTIME_DIR.
std::string default_temporary_folder(std::string* dos) {
  std::string folder = private_folder();
  if (convert(folder, dos)) return folder;
  folder = private_folder_under_tmp();
  *dos = folder;
  return folder;
}

// The folder for temporary files: TMP, else TMPDIR (one the code page cannot
// hold is passed over like a missing one), else the private folder.  Returns
// the host path of the private folder when that is the one taken, else "".
std::string temporary_folder(std::string* dos) {
  for (const char* name : {"TMP", "TMPDIR"})
    if (const char* v = host_setting(name); v && convert(v, dos)) return "";
  return default_temporary_folder(dos);
}

}  // namespace

std::vector<std::string> dos_environment() {
  std::vector<std::string> out;
  bool tmp_done = false;
  std::string dos_tmp;
  temporary_folder(&dos_tmp);
  std::string tmp = "TMP=" + dos_tmp;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    std::string dos;
    if (entry.rfind("TMP=", 0) == 0) {
      out.push_back(tmp);
      tmp_done = true;
      continue;
    }
    // An entry the code page cannot hold is left out.
    if (!convert(entry, &dos)) continue;
    if (dos.rfind("PATH=", 0) == 0)
      for (size_t i = 5; i < dos.size(); ++i)
        if (dos[i] == ':') dos[i] = ';';
    out.push_back(std::move(dos));
  }
  if (!tmp_done) out.push_back(tmp);
  return out;
}

void prepare_temporary_folder() {
  std::string dos;
  std::string folder = temporary_folder(&dos);
  if (folder.empty()) return;
  std::string failed;
  if (int err = make_private_folders(folder, &failed))
    base::fatal("cannot make the temporary folder " + failed + ": " + std::strerror(err) + "; set TMP");
  if (folder != private_folder_under_tmp()) return;
  std::string problem = private_folder_problem(folder);
  if (!problem.empty()) base::fatal("refusing the temporary folder " + folder + ": " + problem + "; set TMP");
}

}  // namespace dosrt::host
