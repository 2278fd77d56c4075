// File operations for programs that must not lose a file or let a planted
// name redirect a write: a private temporary file, and replacing a file by a
// rename so that its name always stands for the old file or the whole new one.
// Paths are DOS paths in CP932.
#pragma once
#include <string>

#include "dosrt/dos/errors.h"

namespace dosrt::dos {

// Creates path, or empties it when it is this user's own regular file, and
// claims it for this run: a symbolic link at path is not followed, a file of
// another user (or with other hard links) is refused, and the claim lasts until
// the process ends, so that a second run claiming the same path is refused
// (kAccessDenied) while this one lives.  The caller then opens it by name.
Error claim_private(const char* path);
// True while path still names the file this run claimed.
bool is_claimed(const char* path);

// Creates a new, empty file beside path that is to take its place; *fresh gets
// its path.  kAccessDenied when a rename would not replace the file path
// stands for whole (a symbolic link, a file with other hard links, another
// user's file), or when the folder takes no new file.
Error begin_replacement(const char* path, std::string* fresh);
// Gives fresh the permissions of the file at path, commits it to the disk and
// renames it over path.  On failure fresh is removed and path is unchanged.
Error finish_replacement(const char* fresh, const char* path);

// True when path names a file DOS sees as read-only (no write bit, or one this
// user may not write): DOS refuses to create over such a file.
bool is_read_only(const char* path);

// Function 68h by name: writes the data of the file at path through to the disk.
Error commit_file(const char* path);

}  // namespace dosrt::dos
