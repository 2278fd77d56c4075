#include "tuneconv/tuneconv.h"

#include <string>

#include "common/name_cut.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/streams.h"
#include "tuneconv/channel_table.h"
#include "tuneconv/config_reader.h"
#include "tuneconv/messages.h"
#include "tuneconv/song_converter.h"
#include "tuneconv/song_names.h"
#include "tuneconv/song_output.h"
#include "tuneconv/stream_buffer.h"

namespace tuneconv {

namespace dos = dosrt::dos;

int tuneconv_main(int argc, char** argv) {
  banner();
  if (argc < 2) {
    usage();
    return kFailed;
  }
  channel_table_reset();
  config_load(argv[0]);

  SongNames names;
  song_names_from_argument(argv[1], &names);
  std::string uncut;
  const bool cut = dos_name_cut(argv[1], ".bgm", true, &uncut);
  if (cut) note_name_cut("tuneconv", argv[1], names.input_path);
  char first_output[kSongPathMax];
  song_output_path(&names, 1, first_output);

  dos::File* input = dos::file_open(names.input_path, "r");
  if (!input) {
    cant_open_file(names.input_path);
    dos::note_failure("tuneconv", names.input_path);
    if (cut) note_longer_name("tuneconv", names.input_path, uncut);
    return kFailed;
  }
  give_stream_buffer(input, StreamRole::kInput);
  if (!song_output_create(first_output)) {
    cant_create_file(first_output);
    dos::note_failure("tuneconv", first_output);
    return kFailed;
  }
  return convert_songs(input, &names);
}

}  // namespace tuneconv
