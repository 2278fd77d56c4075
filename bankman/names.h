// The names a run derives from its arguments: the library path, the object
// name and file path of a file argument, the temporary path.
#pragma once
#include <cstddef>
#include <string>

#include "common/dospath.h"

namespace bankman {

// Object names: a base name of at most 8 characters and ".sbj".
inline constexpr size_t kObjectNameMax = kDosNameMax + 4;

// The library argument's drive, directory and base name with ".lis"; any
// extension of its own is replaced.
void library_path(const char* argument, char* out);  // out: kDosPathMax + 1
// The base name of the argument and ".sbj"; drive, directory and extension play no part.
void object_name(const char* argument, char* out);   // out: kObjectNameMax + 1
// The argument's drive, directory and base name with ".sbj".
void added_file_path(const char* argument, char* out);  // out: kDosPathMax + 1
// The notes on standard error for a name DOS's 8.3 rule cut: what argument
// became (path, with the extension ext in place of its own), and, when the
// cut path is not there but the uncut one is, that a longer host name exists.
void note_if_cut(const char* argument, const char* ext, const char* path);
void note_longer_name(const char* argument, const char* ext, const char* path);

// "<TMP without one trailing backslash>\$bnktmp$.$$$", or "\$bnktmp$.$$$"
// when TMP is not set.
std::string temporary_path(const char* tmp);

}  // namespace bankman
