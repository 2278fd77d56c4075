#include "common/config_text.h"

#include <cstring>

void clean_config_copy(const char* text, char* work) {
  int n = 0;
  bool quoted = false;
  for (const char* p = text; *p != '\0' && n < kConfigTextMax; ++p) {
    char c = *p;
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted) {
      if (c == ';') break;
      if (c == ' ' || c == '\t' || c == '\n') continue;
    }
    work[n++] = c;
  }
  work[n] = '\0';
}

char* clean_config_text(char* text) {
  char work[kConfigTextMax + 1];
  clean_config_copy(text, work);
  std::memcpy(text, work, std::strlen(work) + 1);
  return text;
}
