#include "drvload/module_name.h"

namespace drvload {

void resolve_module_name(const char* word, char* resolved) {
  DosPathParts parts;
  dos_split_path(word, &parts);
  const char* ext = parts.ext[0] != '\0' ? parts.ext : kDefaultModuleExtension;
  dos_merge_path(resolved, parts.drive, parts.dir, parts.name, ext);
  dos_lower(resolved);
}

}  // namespace drvload
