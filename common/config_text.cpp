#include "common/config_text.h"

#include <cstring>

void clean_config_copy(const char* text, char* work) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  char* out = work;
  char* const limit = work + kConfigTextMax;
  while (out < limit) {
    unsigned char c = *p++;
    // Every byte above ";" is copied as it is; the rest are looked at.
    if (c > ';') {
      *out++ = char(c);
      continue;
    }
    if (c == '\0' || c == ';') break;
    if (c == ' ' || c == '\t' || c == '\n') continue;
    if (c != '"') {
      *out++ = char(c);
      continue;
    }
    // Inside double quotes everything is copied up to the closing quote.
    for (c = *p++; c != '"'; c = *p++) {
      if (c == '\0' || out == limit) {
        *out = '\0';
        return;
      }
      *out++ = char(c);
    }
  }
  *out = '\0';
}

char* clean_config_text(char* text) {
  char work[kConfigTextMax + 1];
  clean_config_copy(text, work);
  std::memcpy(text, work, std::strlen(work) + 1);
  return text;
}
