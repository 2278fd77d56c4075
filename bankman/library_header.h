// The header test every reading of the old library begins with.
#pragma once
#include "common/record_stream.h"

namespace bankman {

// Reads the header of the library at path; a refused one ends the run after
// the message that says why.
void accept_library_header(RecordStream& library, const char* path);

}  // namespace bankman
