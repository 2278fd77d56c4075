// The CP932 bytes of Unicode characters, from a table that the build makes
// with the C library's iconv (dosrt/host/generate/make_cp932_table.cpp), so
// that converting a text needs no converter to be loaded.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dosrt::host {

// Puts the CP932 bytes of character c (above U+007F) into out and returns
// how many (1 or 2); 0 when the table does not hold c.
size_t cp932_of(uint32_t c, char out[2]);

}  // namespace dosrt::host
