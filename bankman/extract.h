// Extracting one object of the library into a file of the current directory.
#pragma once
#include "bankman/lis_entry.h"
#include "dosrt/dos/files.h"

namespace bankman {

// Copies the object that follows entry in library into the file name, and
// returns library to the object's first byte.  Ends the run when the file
// cannot be made or written.
void extract_object(dosrt::dos::File* library, const char* library_path, const lis_entry& entry, const char* name);

}  // namespace bankman
