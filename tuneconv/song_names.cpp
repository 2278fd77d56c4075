#include "tuneconv/song_names.h"

#include <cstdio>
#include <cstring>

void song_names_from_argument(const char* argument, SongNames* names) {
  DosPathParts parts;
  dos_split_path(argument, &parts);
  std::memcpy(names->drive, parts.drive, sizeof names->drive);
  std::memcpy(names->dir, parts.dir, sizeof names->dir);
  dos_merge_path(names->input_path, parts.drive, parts.dir, parts.name, ".bgm");
  std::memcpy(names->base, parts.name, sizeof names->base);
  // Never half a double-byte character: that would make an invalid file name.
  dos_cut_text(names->base, kOutputBaseMax);
}

void song_output_path(const SongNames* names, int number, char* out) {
  char name[kOutputBaseMax + 16];
  std::snprintf(name, sizeof name, "%s%02d", names->base, number);
  dos_merge_path(out, names->drive, names->dir, name, ".mmd", kSongPathMax);
}
