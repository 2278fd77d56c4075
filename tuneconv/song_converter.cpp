#include "tuneconv/song_converter.h"

#include "common/config_text.h"
#include "dosrt/dos/failure_reason.h"
#include "tuneconv/channel_line.h"
#include "tuneconv/format/line_kind.h"
#include "tuneconv/messages.h"
#include "tuneconv/song_lines.h"
#include "tuneconv/song_output.h"

namespace tuneconv {

namespace dos = dosrt::dos;

namespace {

// A line as read is what a channel line's translation has room for.
static_assert(kSongLineMax <= size_t(kConfigTextMax));

const char* input_path = "";
long line_number = 0;

void report_problem(LineProblem problem) { line_problem(input_path, line_number, problem); }

int write_failed() {
  cant_write_file(song_output_path());
  dos::note_failure("tuneconv", song_output_path());
  return kFailed;
}

// Closes the current song and begins the next one.  0, or the exit status.
int next_song(const SongNames* names, int* song) {
  if (song_output_finish() != 0) return write_failed();
  converted(song_output_path());
  ++*song;
  char path[kSongPathMax];
  song_output_path(names, *song, path);
  if (!song_output_create(path)) {
    cant_create_file(path);
    dos::note_failure("tuneconv", path);
    return kFailed;
  }
  converting(path);
  return song_output_header(false) == 0 ? 0 : write_failed();
}

// Writes what one line (length bytes as read, a NUL after them) gives; 0, or
// the exit status.  Comment and pass-through lines are copied whole, so that
// a stray NUL byte cannot cut off their line feed and join the next line
// onto them.
int convert_line(const char* line, size_t length, const SongNames* names, int* song) {
  int written = 0;
  switch (classify_line(line)) {
    case LineKind::kComment:
      written = song_output_write(";", 1) | song_output_write(line, length);
      break;
    case LineKind::kPassThrough:
      written = song_output_write(line, length);
      break;
    case LineKind::kSongSeparator:
      return next_song(names, song);
    case LineKind::kChannel:
      written = song_output_commit(
          convert_channel_line(line, length, song_output_room(kChannelLineOutMax), report_problem));
      break;
  }
  return written == 0 ? 0 : write_failed();
}

}  // namespace

int convert_songs(dos::File* input, const SongNames* names) {
  input_path = names->input_path;
  line_number = 0;
  int song = 1;
  conversion_heading(input_path);
  converting(song_output_path());
  if (song_output_header(true) != 0) return write_failed();

  song_lines_start(input);
  const char* line;
  while (size_t length = next_song_line(&line)) {
    ++line_number;
    int status = convert_line(line, length, names, &song);
    if (status != 0) return status;
  }
  dos::file_close(input);
  if (song_output_finish() != 0) return write_failed();
  converted_last(song_output_path());
  return 0;
}

}  // namespace tuneconv
