// Finding a module file along the DOS environment's PATH.
#pragma once
#include <cstddef>

namespace drvload {

inline constexpr size_t kSearchPathMax = 255;

// Looks for the file: first under name itself, then in each directory of
// PATH in order (";"-separated, an empty element being the root directory),
// with name's base name and extension.  On success the name of the first
// existing file is written to found (kSearchPathMax + 1 bytes) and 0 is
// returned; -1 when it exists nowhere.  Directories too long for a name of
// kSearchPathMax characters are passed over.
int search_module_file(const char* name, char* found);

}  // namespace drvload
