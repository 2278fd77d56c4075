// The mode texts of the streams: "r", "w", "a", "r+", "w+", "a+", each
// optionally with "b" (binary) or "t" (text, as without "b").
#pragma once
#include <cstdint>

#include "dosrt/dos/errors.h"

namespace dosrt::dos::stream {

struct Mode {
  char kind = 0;  // 'r', 'w' or 'a'
  bool plus = false, binary = false;

  bool readable() const { return kind == 'r' || plus; }
  bool writable() const { return kind != 'r' || plus; }
};

// False for a text that is no mode.
bool parse_mode(const char* text, Mode* mode);
// Opens the handle the mode asks for: "r" an existing file, "w" a new or
// emptied one, "a" an existing one or else a new one.
Error open_for_mode(const char* path, const Mode& mode, uint16_t* handle);

}  // namespace dosrt::dos::stream
