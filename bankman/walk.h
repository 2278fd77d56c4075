// Walking the old library into the temporary file: each entry is extracted,
// deleted, given up for its replacement, or copied unchanged.
#pragma once
#include <vector>

#include "bankman/added_files.h"
#include "bankman/command_line.h"

namespace bankman {

void walk_library(const char* library_path, const CommandLists& lists, const std::vector<Usability>& checked);

}  // namespace bankman
