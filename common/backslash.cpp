#include "common/backslash.h"

#include <cstring>

#include "common/sjis.h"

bool ends_in_separator(const char* text, bool slash_too) {
  size_t len = std::strlen(text);
  if (len == 0) return false;
  size_t last = sjis_last_char(text, len);
  if (last != len - 1) return false;
  return text[last] == '\\' || (slash_too && text[last] == '/');
}

void strip_backslash(char* text) {
  if (ends_in_separator(text, false)) text[std::strlen(text) - 1] = '\0';
}

void add_backslash(char* text) {
  if (ends_in_separator(text, false)) return;
  size_t len = std::strlen(text);
  text[len] = '\\';
  text[len + 1] = '\0';
}
