#include "dosrt/dos/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "dosrt/host/console_out.h"
#include "dosrt/host/keyboard.h"

namespace dosrt::dos {

void console_write(int handle, const void* bytes, size_t n) {
  if (handle == 2)
    host::stderr_write(bytes, n);
  else
    host::stdout_write(bytes, n);
}

int print(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return -1;
  }
  if (size_t(n) < sizeof small) {
    console_write(1, small, size_t(n));
  } else {
    std::string large(size_t(n) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    console_write(1, large.data(), size_t(n));
  }
  va_end(again);
  return n;
}

void print_dollar(base::FarPtr p) {
  // The text ends at "$" or at the end of its segment, whichever comes first.
  const base::Memory& mem = base::memory();
  std::string text;
  for (uint32_t off = p.off; off <= 0xFFFF; ++off) {
    uint8_t c = mem.read8(p.seg, uint16_t(off));
    if (c == '$') break;
    text.push_back(char(c));
  }
  console_write(1, text.data(), text.size());
}

void console_flush() { host::stdout_flush(); }

int read_key() {
  console_flush();
  return host::read_key_byte();
}

bool key_waiting() { return host::key_waiting(); }

}  // namespace dosrt::dos
