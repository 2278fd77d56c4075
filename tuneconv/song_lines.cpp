#include "tuneconv/song_lines.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tuneconv {

namespace dos = dosrt::dos;

namespace {

constexpr size_t kBlockSize = 0x10000;

dos::File* input = nullptr;
// block[start, end) is read and not yet handed out; one byte more holds the
// NUL after the last line.
char block[kBlockSize + 1];
size_t start = 0, end = 0;
bool input_ended = false;
// The byte that the NUL after the line handed out covers: the first one not
// yet handed out, block[start].
char held = 0;

// The first line feed among the n bytes at p, or null.  Lines are short, so
// sixteen bytes at a time in line where the host has SSE2, not a call.
const char* find_line_feed(const char* p, size_t n) {
#if defined(__SSE2__)
  const __m128i line_feeds = _mm_set1_epi8('\n');
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (const unsigned marks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, line_feeds))))
      return p + i + std::countr_zero(marks);
  }
  for (; i < n; ++i)
    if (p[i] == '\n') return p + i;
  return nullptr;
#else
  return static_cast<const char*>(std::memchr(p, '\n', n));
#endif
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
  held = block[0];
}

size_t next_song_line(const char** line) {
  block[start] = held;
  for (;;) {
    const size_t left = end - start;
    const char* lf = find_line_feed(block + start, left < kSongLineMax ? left : kSongLineMax);
    size_t n = lf ? size_t(lf - (block + start)) + 1 : left >= kSongLineMax ? kSongLineMax : 0;
    if (n == 0 && !input_ended && read_more()) continue;
    if (n == 0) n = left;  // the text ends without a line feed
    if (n == 0) return 0;
    *line = block + start;
    start += n;
    held = block[start];
    block[start] = '\0';
    return n;
  }
}

}  // namespace tuneconv
