// Single bytes of DOS text as every layer reads them: ASCII case, the path
// separators and where a Shift-JIS (code page 932) character ends.
#pragma once
#include <cstddef>
#include <string_view>

namespace dosrt::base {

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

// An ASCII letter in upper or lower case; every other byte as it is.
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
// Equal texts, the case of ASCII letters ignored (every other byte as it is).
constexpr bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

// DOS takes "\" and "/" alike between the parts of a path.  The test is of
// one byte: a 5Ch that is the second byte of a double-byte character is the
// caller's to step over (sjis_char_length).
constexpr bool is_path_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace dosrt::base
