// Shift-JIS character boundaries for the routines that cut or search texts.
#pragma once
#include <cstddef>

#include "dosrt/base/characters.h"

// The one rule for where a character ends (dosrt/host/codepage.h).
using dosrt::base::sjis_char_length;

// The longest prefix of s (len bytes) of at most max bytes that ends on a
// character boundary.
size_t sjis_fit(const char* s, size_t len, size_t max);

// Offset of the last character of s (len bytes, len > 0).
size_t sjis_last_char(const char* s, size_t len);

