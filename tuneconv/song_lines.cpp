#include "tuneconv/song_lines.h"

#include <cstring>

namespace dos = dosrt::dos;

namespace {

constexpr size_t kBlockSize = 0x10000;
constexpr size_t kNothingHeld = ~size_t(0);

dos::File* input = nullptr;
// block[start, end) is read and not yet handed out; one byte more holds the
// NUL after the last line.
char block[kBlockSize + 1];
size_t start = 0, end = 0;
bool input_ended = false;
// The byte that the NUL after the line handed out covers, and its place.
char held = 0;
size_t held_at = kNothingHeld;

void give_back_held() {
  if (held_at != kNothingHeld) block[held_at] = held;
  held_at = kNothingHeld;
}

// Moves what is left to the front of the block and reads more behind it;
// false when nothing more came.
bool read_more() {
  std::memmove(block, block + start, end - start);
  end -= start;
  start = 0;
  const size_t got = dos::file_read(block + end, 1, kBlockSize - end, input);
  end += got;
  if (got == 0) input_ended = true;
  return got > 0;
}

}  // namespace

void song_lines_start(dos::File* f) {
  input = f;
  start = end = 0;
  input_ended = false;
  held_at = kNothingHeld;
}

size_t next_song_line(const char** line) {
  give_back_held();
  for (;;) {
    const size_t left = end - start;
    const void* lf = std::memchr(block + start, '\n', left < kSongLineMax ? left : kSongLineMax);
    size_t n = lf ? size_t(static_cast<const char*>(lf) - (block + start)) + 1 : left >= kSongLineMax ? kSongLineMax : 0;
    if (n == 0 && !input_ended && read_more()) continue;
    if (n == 0) n = left;  // the text ends without a line feed
    if (n == 0) return 0;
    *line = block + start;
    held_at = start + n;
    held = block[held_at];
    block[held_at] = '\0';
    start += n;
    return n;
  }
}
