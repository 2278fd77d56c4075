// The output file being written: DOS text, one file per song.  What is
// written gathers in a block that goes to the stream when it fills.  A failed
// write is remembered, so that no truncated song passes for a converted one.
#pragma once
#include <cstddef>

namespace tuneconv {

// Creates path, replacing any file of that name, but never writing through
// a link or anything but a plain file of its own (see create_no_follow);
// false when it cannot be created.
bool song_output_create(const char* path);
// 0, or -1 once the disk has not taken every byte.
int song_output_write(const char* data, size_t n);
// Room for n bytes (at most 32 KiB) at the end of what is written, for
// song_output_commit to take; its contents are undefined.
char* song_output_room(size_t n);
// Takes the first n bytes of the room as written; 0, or -1 as song_output_write.
int song_output_commit(size_t n);
// Writes the header with the channel assignments: the first song's
// (envelope 127) or a later song's (100).
int song_output_header(bool first_song);
// Writes the closing "}" on a line of its own and closes the file; -1 when a
// write or the close failed.
int song_output_finish();
// The path of the file being written (or last written).
const char* song_output_path();

}  // namespace tuneconv
