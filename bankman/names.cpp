#include "bankman/names.h"

#include <vector>

#include "common/backslash.h"
#include "common/name_cut.h"

namespace bankman {

namespace {

constexpr const char* kTemporaryName = "$bnktmp$.$$$";

void with_extension(const char* argument, const char* ext, char* out) {
  DosPathParts parts;
  dos_split_path(argument, &parts);
  dos_merge_path(out, parts.drive, parts.dir, parts.name, ext);
}

}  // namespace

void library_path(const char* argument, char* out) { with_extension(argument, ".lis", out); }

void added_file_path(const char* argument, char* out) { with_extension(argument, ".sbj", out); }

void object_name(const char* argument, char* out) {
  DosPathParts parts;
  dos_split_path(argument, &parts);
  dos_merge_path(out, "", "", parts.name, ".sbj", kObjectNameMax + 1);
}

void note_if_cut(const char* argument, const char* ext, const char* path) {
  std::string uncut;
  if (dos_name_cut(argument, ext, true, &uncut)) note_name_cut("bankman", argument, path);
}

void note_longer_name(const char* argument, const char* ext, const char* path) {
  std::string uncut;
  if (dos_name_cut(argument, ext, true, &uncut)) ::note_longer_name("bankman", path, uncut);
}

std::string temporary_path(const char* tmp) {
  if (tmp == nullptr) return std::string("\\") + kTemporaryName;
  std::vector<char> dir(tmp, tmp + std::char_traits<char>::length(tmp) + 1);
  strip_backslash(dir.data());
  return std::string(dir.data()) + "\\" + kTemporaryName;
}

}  // namespace bankman
