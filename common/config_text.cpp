#include "common/config_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The plain classes are the bytes a byte adds to the cleaned text.
enum ByteClass : uint8_t { kDropped = 0, kCopied = 1, kQuote = 2, kEnd = 3 };

// How a byte outside double quotes is taken.
constexpr std::array<uint8_t, 256> kOutsideQuotes = [] {
  std::array<uint8_t, 256> t{};
  t.fill(kCopied);
  t[' '] = t['\t'] = t['\n'] = kDropped;
  t['"'] = kQuote;
  t['\0'] = t[';'] = kEnd;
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
    if (kind <= kCopied) {
      // Written either way; kept only when copied, so blanks cost no branch.
      *out = char(c);
      out += kind;
      continue;
    }
    if (kind == kEnd) break;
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
