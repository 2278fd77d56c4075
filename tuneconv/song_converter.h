// The conversion of a song text, line by line, into one MML file per song.
#pragma once

#include "dosrt/dos/streams.h"
#include "tuneconv/song_names.h"

namespace tuneconv {

// The exit status of a run that fails.
inline constexpr int kFailed = 255;

// Converts the open input into the output file already created for song 1
// (see song_output.h) and the files of the later songs.  Returns the exit
// status: 0 at the end of the input, kFailed when an output file cannot be
// created or written.
int convert_songs(dosrt::dos::File* input, const SongNames* names);

}  // namespace tuneconv
