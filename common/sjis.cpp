#include "common/sjis.h"

size_t sjis_fit(const char* s, size_t len, size_t max) {
  size_t i = 0;
  while (i < len) {
    size_t n = dosrt::base::sjis_char_length(s, i, len);
    if (i + n > max) break;
    i += n;
  }
  return i;
}

size_t sjis_last_char(const char* s, size_t len) {
  size_t i = 0, last = 0;
  while (i < len) {
    last = i;
    i += dosrt::base::sjis_char_length(s, i, len);
  }
  return last;
}

