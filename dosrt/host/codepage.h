// Code page 932 at the host boundary.
#pragma once
#include <cstddef>
#include <string>

namespace dosrt {

// A message text written as a UTF-8 literal, as CP932 bytes.  Converted once;
// the pointer stays valid for the life of the process.
const char* cp932(const char* utf8);

// True when b is a first byte of a Shift-JIS double-byte character.
constexpr bool is_sjis_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// True when b can be the second byte of one: 40h-7Eh or 80h-FCh.  So "/",
// ":", NUL and the other control bytes always stand for themselves.
constexpr bool is_sjis_trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Length in bytes of the character at s[i] of a text of len bytes: 2 for a
// lead byte followed by a second byte, else 1 (a lone lead byte stands alone).
constexpr size_t sjis_char_length(const char* s, size_t i, size_t len) {
  return i + 1 < len && is_sjis_lead(static_cast<unsigned char>(s[i])) &&
                 is_sjis_trail(static_cast<unsigned char>(s[i + 1]))
             ? 2
             : 1;
}

// An ASCII letter in upper case; every other byte as it is.
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace dosrt
