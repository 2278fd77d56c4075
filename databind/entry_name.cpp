#include "databind/entry_name.h"

#include <cstdio>
#include <cstring>

#include "common/backslash.h"
#include "common/sjis.h"
#include "dosrt/base/characters.h"

namespace databind {

bool entry_name_is_plain(const char* name) {
  size_t len = std::strlen(name);
  if (len == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (size_t i = 0; i < len;) {
    size_t n = sjis_char_length(name, i, len);
    if (n == 1 && (dosrt::base::is_path_separator(name[i]) || name[i] == ':')) return false;
    i += n;
  }
  return true;
}

int extract_target(char* out, size_t out_size, const char* dir, const char* name) {
  const char* joint = dir[0] == '\0' || ends_in_separator(dir, true) ? "" : "\\";
  int n = std::snprintf(out, out_size, "%s%s%s", dir, joint, name);
  return n < 0 || size_t(n) >= out_size ? -1 : 0;
}

}  // namespace databind
