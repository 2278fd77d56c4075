// Conversions between code page 932 and UTF-8 (the C library's iconv).
#pragma once
#include <string>
#include <string_view>

namespace dosrt::host {

// Strict conversions: false when a character has no counterpart (the output
// is then unspecified).
bool utf8_to_cp932(std::string_view utf8, std::string* out);
bool cp932_to_utf8(std::string_view cp932, std::string* out);

// For console text: every byte sequence that is no CP932 character becomes
// U+FFFD, so nothing is lost silently and nothing fails.
std::string cp932_to_utf8_lenient(std::string_view cp932);

// The length of the longest prefix of bytes that ends on a character boundary
// (a trailing lead byte of a double-byte character is left out).
size_t complete_prefix(std::string_view cp932);

}  // namespace dosrt::host
