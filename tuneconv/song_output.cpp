#include "tuneconv/song_output.h"

#include <cstdio>
#include <cstring>

#include "dosrt/dos/files.h"
#include "tuneconv/channel_table.h"
#include "tuneconv/song_names.h"
#include "tuneconv/stream_buffer.h"

namespace dos = dosrt::dos;

namespace {

dos::File* output = nullptr;
char output_path[kSongPathMax];
char last_written = '\n';

}  // namespace

bool song_output_create(const char* path) {
  std::snprintf(output_path, sizeof output_path, "%s", path);
  output = dos::file_open(path, "w");
  last_written = '\n';
  if (!output) return false;
  give_stream_buffer(output, StreamRole::kOutput);
  return true;
}

int song_output_write(const char* data, size_t n) {
  if (n == 0) return 0;
  last_written = data[n - 1];
  return dos::file_write(data, 1, n, output) == n ? 0 : -1;
}

int song_output_header(bool first_song) {
  char ch[kChannelCount][kAssignmentMax];
  for (int i = 0; i < kChannelCount; ++i) channel_table_get(i + 1, ch[i]);
  const char* envelope = first_song ? "127" : "100";
  char header[3 * kAssignmentMax + 256];
  int n = std::snprintf(header, sizeof header,
                        ".object _main\nRAREde_Ch1 = %s;\nRAREde_Ch2 = %s;\nRAREde_Ch3 = %s;\n{\n"
                        "\tRAREde_Ch1\t@0@v100@e%sm10;\n\tRAREde_Ch2\t@0@v100@e%sm10;\n\tRAREde_Ch3\t@0@v100@e%sm10;\n",
                        ch[0], ch[1], ch[2], envelope, envelope, envelope);
  return song_output_write(header, size_t(n));
}

int song_output_finish() {
  // A comment or pass-through line at the end of the text may lack its line
  // feed; the closing brace must not become part of it.
  int status = last_written == '\n' ? 0 : song_output_write("\n", 1);
  if (song_output_write("}\n\n", 3) != 0) status = -1;
  if (dos::file_close(output) != 0) status = -1;
  output = nullptr;
  return status;
}

const char* song_output_path() { return output_path; }
