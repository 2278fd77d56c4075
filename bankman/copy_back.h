// Putting the complete new library from the temporary file under the
// library's name.
#pragma once

namespace bankman {

// Copies the temporary file into the library's replacement (see
// dosrt::dos::Replacement): a new file beside the file the library's name
// stands for (a symbolic link followed), committed to the disk and renamed
// over it, so that the name always stands for the old library or the whole
// new one.  A library with other hard links or of another user is written
// over in place instead; the temporary file is then committed and made
// read-only first, and so holds a complete copy that no later run takes over
// until the library's rewrite is on the disk.  On success the temporary file is deleted and the result
// is 0; on failure the library's name still stands for the old library
// (except in place), the temporary file is kept, a message says why and
// where the new library is, and the result is 1.
int copy_back(const char* library_path);

}  // namespace bankman
