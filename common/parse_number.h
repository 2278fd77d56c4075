// Text to a 16-bit number: decimal, or binary with a "B" suffix, or
// hexadecimal with an "H" suffix.  The text is cleaned as a configuration
// text first (see config_text.h) and is not changed.
//
//   "1010b" -> 10   "ffh" -> 255   "1 0 H" -> 16   "12345H" -> 2345h
//   "-5" -> 65531   "5x" -> 0   "3;5" -> 3
// Characters that are no digit of the base count as 0; only the last 16
// binary or 4 hexadecimal digits count; decimal values wrap modulo 65536.
#pragma once
#include <cstdint>

uint16_t parse_number(const char* text);
