#include "databind/diagnostic.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dosrt/dos/console.h"

namespace databind {

void note(const char* format, ...) {
  char text[512] = "databind: ";
  size_t used = std::strlen(text);
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + used, sizeof text - used - 1, format, args);
  va_end(args);
  std::strcat(text, "\n");
  dosrt::dos::console_write(2, text, std::strlen(text));
}

}  // namespace databind
