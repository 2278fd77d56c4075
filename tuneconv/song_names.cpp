#include "tuneconv/song_names.h"

#include <cstdio>
#include <cstring>

namespace tuneconv {

void song_names_from_argument(const char* argument, SongNames* names) {
  while (*argument == ' ') ++argument;
  size_t folder = dos_folder_length(argument, std::strlen(argument));
  if (folder >= kSongFolderMax) {
    // Too long for any host path: the empty input path, which is never found.
    names->folder[0] = names->base[0] = names->input_path[0] = '\0';
    return;
  }
  std::memcpy(names->folder, argument, folder);
  names->folder[folder] = '\0';

  // The name and extension, by the DOS split of the last separator and what
  // follows it (or of the drive and name), so the name keeps leading blanks.
  DosPathParts file;
  dos_split_path(folder > 0 && argument[folder - 1] != ':' ? argument + folder - 1 : argument, &file);
  std::snprintf(names->input_path, sizeof names->input_path, "%s%s.bgm", names->folder, file.name);
  // Never half a double-byte character: that would make an invalid file name.
  dos_cut_text(file.name, kOutputBaseMax);
  std::memcpy(names->base, file.name, std::strlen(file.name) + 1);
}

void song_output_path(const SongNames* names, int number, char* out) {
  std::snprintf(out, kSongPathMax, "%s%s%02d.mmd", names->folder, names->base, number);
}

}  // namespace tuneconv
