// Shift-JIS character boundaries for the routines that cut or search texts.
#pragma once
#include <cstddef>

#include "dosrt/host/codepage.h"

// Length in bytes of the character starting at s[i] of a text of len bytes:
// 2 for a lead byte followed by another byte, else 1.
inline size_t sjis_char_length(const char* s, size_t i, size_t len) {
  return dosrt::is_sjis_lead(static_cast<unsigned char>(s[i])) && i + 1 < len ? 2 : 1;
}

// The longest prefix of s (len bytes) of at most max bytes that ends on a
// character boundary.
size_t sjis_fit(const char* s, size_t len, size_t max);

// Offset of the last character of s (len bytes, len > 0).
size_t sjis_last_char(const char* s, size_t len);

