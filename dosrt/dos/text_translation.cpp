#include "dosrt/dos/text_translation.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dosrt::dos::text {

// Sixteen bytes at a time where the host has SSE2: they are stored whole,
// and where they hold a line feed, the CR LF goes over the rest of them.
size_t expand_line_feeds(uint8_t* out, const uint8_t* bytes, size_t n) {
  uint8_t* const start = out;
  const uint8_t* end = bytes + n;
#if defined(__SSE2__)
  const __m128i line_feeds = _mm_set1_epi8('\n');
  while (end - bytes >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    const unsigned marks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, line_feeds)));
    if (marks == 0) {
      bytes += 16;
      out += 16;
      continue;
    }
    const size_t at = size_t(std::countr_zero(marks));
    out[at] = '\r';
    out[at + 1] = '\n';
    out += at + 2;
    bytes += at + 1;
  }
#endif
  for (; bytes < end; ++bytes) {
    if (*bytes == '\n') *out++ = '\r';
    *out++ = *bytes;
  }
  return size_t(out - start);
}

size_t drop_carriage_returns(uint8_t* out, const uint8_t* in, size_t n) {
  uint8_t* o = out;
  const uint8_t* end = in + n;
  while (in < end) {
    const void* cr = std::memchr(in, '\r', size_t(end - in));
    const uint8_t* stop = cr ? static_cast<const uint8_t*>(cr) : end;
    std::memmove(o, in, size_t(stop - in));
    o += stop - in;
    if (!cr) break;
    in = stop + 1;
  }
  return size_t(o - out);
}

size_t plain_run(const uint8_t* p, size_t n, bool text) {
  size_t run = n;
  for (int special : {int('\n'), int('\r'), int(kCtrlZ)}) {
    if (!text && special != '\n') break;
    if (const void* hit = std::memchr(p, special, run)) run = size_t(static_cast<const uint8_t*>(hit) - p);
  }
  return run;
}

}  // namespace dosrt::dos::text
