// File operations for writers that must not be redirected: a create that
// never follows a symbolic link, an identity test of two paths, and setting a
// file's length to undo an append.
#pragma once
#include <cstdint>

#include "dosrt/dos/errors.h"

namespace dosrt::dos {

// As create (3Ch) for writing, truncating a file that is there; a symbolic
// link standing at path is not followed and gives kAccessDenied.
Error create_no_follow(const char* path, uint16_t* handle);

// True when both DOS paths name the same existing host file (after links).
bool same_file(const char* a, const char* b);

// Cuts (or extends with zeros) the file at path to length bytes.
Error set_file_length(const char* path, int64_t length);

}  // namespace dosrt::dos
