// Putting the complete new library from the temporary file under the
// library's name.
#pragma once

namespace bankman {

// Copies the temporary file into a new file beside the library, commits it to
// the disk and renames it over the library, so that the name always stands for
// the old library or the whole new one.  Where a rename would not replace what
// the name stands for (a symbolic link, a file with other hard links) or the
// folder takes no new file, the library is emptied and rewritten in place.
// On success the temporary file is deleted and the result is 0; on failure it
// is kept, a message names both files, and the result is 1.
int copy_back(const char* library_path, const char* temporary_path);

}  // namespace bankman
