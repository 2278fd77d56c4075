// Walking the old library into the temporary file: each entry is extracted,
// deleted, given up for its replacement, or copied unchanged.
#pragma once
#include <vector>

#include "bankman/added_files.h"
#include "bankman/command_line.h"
#include "bankman/given_up.h"

namespace bankman {

// Objects left out for an added file of their name go into *given_up, which
// also gets the old library, still open (null when there is none).  An
// extraction may write the very file an addition of its name reads: those
// added files are checked again once it is written (*checked), so that the
// object is given up for the file as it is then.
void walk_library(const char* library_path, const CommandLists& lists, std::vector<Usability>* checked,
                  GivenUp* given_up);

}  // namespace bankman
