// Character search in texts; positions are 1-based, -1 for none.  The
// terminating NUL is never matched.
#pragma once
#include <cstdint>

int16_t char_index(const char* text, char c);
int16_t char_last_index(const char* text, char c);
