#include "common/change_extension.h"

#include "common/dospath.h"

void change_extension(const char* path, char* result, const char* extension) {
  DosPathParts parts;
  dos_split_path(path, &parts);
  dos_merge_path(result, parts.drive, parts.dir, parts.name, extension);
  dos_lower(result);
}
