#include "common/dospath.h"

#include <cstring>
#include <initializer_list>

#include "common/backslash.h"
#include "common/sjis.h"
#include "dosrt/base/characters.h"

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Copies the whole characters of src[0, len) that fit in max bytes, with a NUL.
void copy_part(char* dst, const char* src, size_t len, size_t max) {
  size_t n = sjis_fit(src, len, max);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// Appends src to out (holding *len bytes) as far as whole characters fit in
// max bytes; false when src did not fit whole, so that nothing more follows.
bool append_part(char* out, size_t* len, const char* src, size_t max) {
  size_t whole = std::strlen(src);
  size_t n = sjis_fit(src, whole, max - *len);
  std::memcpy(out + *len, src, n);
  *len += n;
  out[*len] = '\0';
  return n == whole;
}

// 2 when path (len bytes) begins with a drive, else 0.
size_t drive_length(const char* path, size_t len) {
  return len >= 2 && is_ascii_letter(path[0]) && path[1] == ':' ? 2 : 0;
}

}  // namespace

size_t dos_folder_length(const char* path, size_t len) {
  size_t folder = drive_length(path, len);
  for (size_t i = folder; i < len; i += dosrt::base::sjis_char_length(path, i, len))
    if (dosrt::base::sjis_char_length(path, i, len) == 1 && dosrt::base::is_path_separator(path[i])) folder = i + 1;
  return folder;
}

void dos_split_path(const char* path, DosPathParts* parts) {
  while (*path == ' ') ++path;
  size_t len = sjis_fit(path, std::strlen(path), kDosPathMax);

  size_t start = drive_length(path, len);
  copy_part(parts->drive, path, start, kDosDriveMax);

  size_t name_start = dos_folder_length(path, len), dot = len;
  for (size_t i = name_start; i < len; i += dosrt::base::sjis_char_length(path, i, len))
    if (path[i] == '.') dot = i;
  copy_part(parts->dir, path + start, name_start - start, kDosDirMax);
  copy_part(parts->name, path + name_start, dot - name_start, kDosNameMax);
  copy_part(parts->ext, path + dot, len - dot, kDosExtMax);
}

void dos_merge_path(char* out, const char* drive, const char* dir, const char* name, const char* ext,
                    size_t out_size) {
  size_t max = out_size - 1, len = 0;
  out[0] = '\0';
  const char* separator = dir[0] != '\0' && !ends_in_separator(dir, true) ? "\\" : "";
  for (const char* part : {drive, dir, separator, name, ext})
    if (!append_part(out, &len, part, max)) break;
}

void dos_cut_text(char* text, size_t max) { text[sjis_fit(text, std::strlen(text), max)] = '\0'; }

void dos_lower(char* text) {
  size_t len = std::strlen(text);
  for (size_t i = 0; i < len;) {
    size_t n = dosrt::base::sjis_char_length(text, i, len);
    if (n == 1) text[i] = dosrt::base::ascii_lower(text[i]);
    i += n;
  }
}
