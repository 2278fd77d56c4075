// The DOS environment of a program, made from the host's.
#include <string>
#include <vector>

#include "dosrt/host/boundary.h"
#include "dosrt/host/convert.h"
#include "dosrt/host/host_env.h"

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

// The folder for temporary files: TMP, else TMPDIR, else /tmp; one the code
// page cannot hold is passed over like a missing one.
std::string temporary_folder() {
  for (const char* name : {"TMP", "TMPDIR"}) {
    std::string dos;
    if (const char* v = host_setting(name); v && convert(v, &dos)) return dos;
  }
  return "/tmp";
}

}  // namespace

std::vector<std::string> dos_environment() {
  std::vector<std::string> out;
  bool tmp_done = false;
  std::string tmp = "TMP=" + temporary_folder();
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

}  // namespace dosrt::host
