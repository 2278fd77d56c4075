#include "common/char_search.h"

#include <cstring>

int16_t char_index(const char* text, char c) {
  if (c == '\0') return -1;
  const char* hit = std::strchr(text, c);
  return hit ? int16_t(hit - text + 1) : int16_t(-1);
}

int16_t char_last_index(const char* text, char c) {
  if (c == '\0') return -1;
  for (size_t i = std::strlen(text); i > 0; --i)
    if (text[i - 1] == c) return int16_t(i);
  return -1;
}
