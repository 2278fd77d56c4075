// File operations for writers that must not be redirected: creates that
// never write through a link, an identity test of two paths, and setting a
// file's length to undo an append.
#pragma once
#include <cstdint>

#include "dosrt/dos/errors.h"

namespace dosrt::dos {

struct File;

// As create (3Ch) for writing, emptying a file that is there; a symbolic
// link, a file with other hard links, a read-only file or anything but a
// regular file standing at path gives kAccessDenied and is left as it is.
Error create_no_follow(const char* path, uint16_t* handle);

// As create_no_follow, as a stream opened with mode "w" or "wb": null when
// the file cannot be made.
File* file_create_no_follow(const char* path, const char* mode);

// As create_no_follow for a file that is not there yet (function 5Bh):
// kFileExists when anything stands at path, in any case of its name, a link
// included.
Error create_new_no_follow(const char* path, uint16_t* handle);

// As create_no_follow, for a work file under a fixed name: another user's
// file is refused too, and the file is held for this run until it ends, so
// that a second run waits instead of writing into it.
Error create_work(const char* path, uint16_t* handle);

// True when both DOS paths name the same existing host file (after links);
// a device is no host file.
bool same_file(const char* a, const char* b);

// Cuts (or extends with zeros) the file at path to length bytes; a device
// name is kAccessDenied, and the host file of that name stays as it is.
Error set_file_length(const char* path, int64_t length);

}  // namespace dosrt::dos
