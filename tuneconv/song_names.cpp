#include "tuneconv/song_names.h"

#include <cstdio>

void song_names_from_argument(const char* argument, SongNames* names) {
  DosPathParts* parts = &names->argument;
  dos_split_path(argument, parts);
  dos_merge_path(names->input_path, parts->drive, parts->dir, parts->name, ".bgm");
  // Never half a double-byte character: that would make an invalid file name.
  dos_cut_text(parts->name, kOutputBaseMax);
}

void song_output_path(const SongNames* names, int number, char* out) {
  const DosPathParts* parts = &names->argument;
  char name[kOutputBaseMax + 16];
  std::snprintf(name, sizeof name, "%s%02d", parts->name, number);
  dos_merge_path(out, parts->drive, parts->dir, name, ".mmd", kSongPathMax);
}
