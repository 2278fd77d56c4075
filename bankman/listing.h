// The listing of a library, for a run without commands.
#pragma once

namespace bankman {

// Prints one row per entry; 0, also when the library cannot be opened.
int list_library(const char* library_path);

}  // namespace bankman
