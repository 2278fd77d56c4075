#include "drvload/runtime_note.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dosrt/dos/console.h"

namespace drvload {

void runtime_note(const char* format, ...) {
  char text[256];
  int length = std::snprintf(text, sizeof text, "drvload: ");
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + length, sizeof text - size_t(length) - 1, format, args);
  va_end(args);
  length = int(std::strlen(text));
  text[length++] = '\n';
  dosrt::dos::console_write(2, text, size_t(length));
}

}  // namespace drvload
