// The names of the input and of the output files, from the command-line
// argument: name.bgm in, then the base name (cut after six bytes) with the
// song number of at least two digits and .mmd out, in the argument's folder.
#pragma once
#include <cstddef>

#include "common/dospath.h"

// Room for an output path: a DOS path with a song number of any length.
inline constexpr size_t kSongPathMax = 128;
inline constexpr size_t kOutputBaseMax = 6;

struct SongNames {
  DosPathParts argument;  // its name cut to the output base name
  char input_path[kDosPathMax + 1];
};

void song_names_from_argument(const char* argument, SongNames* names);
// The path of output file number (1 for the first).
void song_output_path(const SongNames* names, int number, char* out /* kSongPathMax bytes */);
