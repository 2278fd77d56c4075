#include "common/config_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// How a byte outside double quotes is taken.
constexpr std::array<uint8_t, 256> kOutsideQuotes = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[size_t(c)] = cleanup_class(static_cast<unsigned char>(c));
  return t;
}();

}  // namespace

void clean_config_copy(const char* text, char* work) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  char* out = work;
  char* const limit = work + kConfigTextMax;
  while (out < limit) {
    unsigned char c = *p++;
    uint8_t kind = kOutsideQuotes[c];
    if (kind <= kCleanupKept) {
      // Written either way; kept only when copied, so blanks cost no branch.
      *out = char(c);
      out += kind;
      continue;
    }
    if (kind == kCleanupEnd) break;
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
