// Reading a line at a time, straight from the read buffer.
#include <cstring>

#include "dosrt/dos/stream_core.h"
#include "dosrt/dos/text_translation.h"

namespace dosrt::dos {

size_t file_gets_counted(char* buffer, int n, File* f) {
  if (!f || !buffer || n <= 0) return 0;
  size_t i = 0, want = size_t(n - 1);
  // Straight from the read buffer, with the same result as file_getc byte by byte.
  if (n > 1 && stream::begin_reading(f)) {
    while (i < want) {
      if (f->next == f->filled && !stream::refill(f)) break;
      const uint8_t* p = stream::buffer(f) + f->next;
      size_t avail = f->filled - f->next < want - i ? f->filled - f->next : want - i;
      size_t run = text::plain_run(p, avail, f->text);
      std::memcpy(buffer + i, p, run);
      i += run;
      f->next += run;
      if (run == avail) continue;
      uint8_t c = p[run];
      if (c == text::kCtrlZ) {
        // Ctrl-Z ends the text; it stays unread.
        f->at_end = true;
        break;
      }
      ++f->next;
      if (c == '\r') continue;
      buffer[i++] = char(c);
      break;
    }
  }
  buffer[i] = '\0';
  return i;
}

char* file_gets(char* buffer, int n, File* f) {
  if (!f || !buffer || n <= 0) return nullptr;
  return file_gets_counted(buffer, n, f) == 0 && n > 1 ? nullptr : buffer;
}

}  // namespace dosrt::dos
