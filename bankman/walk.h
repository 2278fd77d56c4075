// Walking the old library into the temporary file: each entry is extracted,
// deleted, given up for its replacement, or copied unchanged.
#pragma once
#include <vector>

#include "bankman/added_files.h"
#include "bankman/command_line.h"
#include "bankman/given_up.h"

namespace bankman {

// Objects left out for an added file of their name go into *given_up, which
// also gets the old library, still open (null when there is none).
void walk_library(const char* library_path, const CommandLists& lists, const std::vector<Usability>& checked,
                  GivenUp* given_up);

}  // namespace bankman
