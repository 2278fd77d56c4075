// Code page 932 at the host boundary.
#pragma once
#include <string>

namespace dosrt {

// A message text written as a UTF-8 literal, as CP932 bytes.  Converted once;
// the pointer stays valid for the life of the process.
const char* cp932(const char* utf8);

// True when b is a first byte of a Shift-JIS double-byte character.
constexpr bool is_sjis_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// An ASCII letter in upper case; every other byte as it is.
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace dosrt
