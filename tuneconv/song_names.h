// The names of the input and of the output files, from the command-line
// argument: name.bgm in, then the base name (cut after six bytes) with the
// song number of at least two digits and .mmd out, in the argument's folder.
//
// The folder is the host's and is kept whole, however deep: cut to the
// length of a DOS directory it would name another folder, or none.
#pragma once
#include <cstddef>

#include "common/dospath.h"

namespace tuneconv {

// Room for a path: a host folder, a name and a song number of any length.
inline constexpr size_t kSongPathMax = 4096;
// What a path leaves the folder: room for a file name, a song number and an
// extension after it.
inline constexpr size_t kSongFolderMax = kSongPathMax - 64;
inline constexpr size_t kOutputBaseMax = 6;

struct SongNames {
  char folder[kSongFolderMax];        // the argument's drive and directory
  char base[kOutputBaseMax + 1];      // its file name cut to the output base name
  char input_path[kSongPathMax];
};

void song_names_from_argument(const char* argument, SongNames* names);
// The path of output file number (1 for the first).
void song_output_path(const SongNames* names, int number, char* out /* kSongPathMax bytes */);

}  // namespace tuneconv
