#include "drvload/path_search.h"

#include <cstring>

#include "common/dospath.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/process.h"

namespace drvload {

namespace {

// Tries dir (length bytes, not NUL-terminated) joined with the file's name.
bool try_directory(const char* dir, size_t length, const DosPathParts& parts, char* found) {
  char directory[kSearchPathMax + 1];
  if (length == 0) {
    std::strcpy(directory, "\\");
  } else {
    if (length + 1 + kDosNameMax + kDosExtMax > kSearchPathMax) return false;
    std::memcpy(directory, dir, length);
    directory[length] = '\0';
  }
  dos_merge_path(found, "", directory, parts.name, parts.ext, kSearchPathMax + 1);
  return dosrt::dos::exists(found);
}

}  // namespace

int search_module_file(const char* name, char* found) {
  if (dosrt::dos::exists(name)) {
    std::strcpy(found, name);
    return 0;
  }
  DosPathParts parts;
  dos_split_path(name, &parts);
  const char* path = dosrt::dos::get_env("PATH");
  if (!path) return -1;
  for (;;) {
    const char* end = std::strchr(path, ';');
    const size_t length = end ? size_t(end - path) : std::strlen(path);
    if (try_directory(path, length, parts, found)) return 0;
    if (!end) return -1;
    path = end + 1;
  }
}

}  // namespace drvload
