// Entry names come from someone else's file: only a plain name in the output
// folder is extracted.
#pragma once
#include <cstddef>

namespace databind {

// False for the empty name, "." and "..", a name with a drive (a colon), and a
// name holding "/" or "\" (a 5Ch that is the second byte of a double-byte
// character is part of that character, not a separator).
bool entry_name_is_plain(const char* name);

// The target path: dir, then a backslash unless dir is empty or ends in "\"
// or "/", then name.  -1 when it does not fit out_size.
int extract_target(char* out, size_t out_size, const char* dir, const char* name);

}  // namespace databind
