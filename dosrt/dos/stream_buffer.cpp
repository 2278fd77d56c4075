// Where a stream's buffer lives: its own, or a block of DOS memory the
// program gives it.
#include "dosrt/dos/stream_core.h"

namespace dosrt::dos {

namespace stream {

uint8_t* buffer(File* f) {
  return f->own_buffer ? f->own_buffer.get() : base::memory().span(f->guest_buffer.addr(), f->capacity);
}

}  // namespace stream

int file_set_buffer(File* f, base::FarPtr buffer, size_t n) {
  if (!f || n == 0) return -1;
  if (!base::memory().span(buffer.addr(), n)) return -1;
  if (file_flush(f) != 0) return -1;
  f->guest_buffer = buffer;
  f->capacity = n;
  f->own_buffer.reset();
  return 0;
}

}  // namespace dosrt::dos
