#include "tuneconv/song_output.h"

#include <cstdio>
#include <cstring>

#include "dosrt/dos/no_follow.h"
#include "dosrt/dos/streams.h"
#include "tuneconv/channel_table.h"
#include "tuneconv/song_names.h"
#include "tuneconv/stream_buffer.h"

namespace tuneconv {

namespace dos = dosrt::dos;

namespace {

constexpr size_t kPendingSize = 0x8000;

dos::File* output = nullptr;
char output_path[kSongPathMax];
char pending[kPendingSize];
size_t pending_length = 0;
bool failed = false;
char last_written = '\n';

int status() { return failed ? -1 : 0; }

void flush_pending() {
  if (pending_length > 0 && !failed && dos::file_write(pending, 1, pending_length, output) != pending_length)
    failed = true;
  pending_length = 0;
}

}  // namespace

bool song_output_create(const char* path) {
  std::snprintf(output_path, sizeof output_path, "%s", path);
  output = dos::file_create_no_follow(path, "w");
  pending_length = 0;
  failed = false;
  last_written = '\n';
  if (!output) return false;
  give_stream_buffer(output, StreamRole::kOutput);
  return true;
}

char* song_output_room(size_t n) {
  if (kPendingSize - pending_length < n) flush_pending();
  return pending + pending_length;
}

int song_output_commit(size_t n) {
  if (n > 0) last_written = pending[pending_length + n - 1];
  pending_length += n;
  return status();
}

int song_output_write(const char* data, size_t n) {
  if (n == 0) return status();
  if (kPendingSize - pending_length < n) flush_pending();
  if (n > kPendingSize) {  // more than the block holds: straight to the stream
    if (!failed && dos::file_write(data, 1, n, output) != n) failed = true;
  } else {
    std::memcpy(pending + pending_length, data, n);
    pending_length += n;
  }
  last_written = data[n - 1];
  return status();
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
  if (last_written != '\n') song_output_write("\n", 1);
  song_output_write("}\n\n", 3);
  flush_pending();
  int result = status();
  if (dos::file_close(output) != 0) result = -1;
  output = nullptr;
  return result;
}

const char* song_output_path() { return output_path; }

}  // namespace tuneconv
