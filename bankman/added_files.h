// The files of the add list: checked before the walk, appended after it.
#pragma once
#include <vector>

#include "bankman/format/sbj_reader.h"
#include "bankman/name_index.h"

namespace bankman {

enum class Usability { kUsable, kNotFound, kNotObject, kTooLarge };

// Checks every file of the add list without printing: whether it opens and
// holds a sound object that fits a library entry.  A file that ends inside its
// header text ends the run.  The old object of a name is only left out of the
// new library for an added file found usable here.
std::vector<Usability> check_added_files(const std::vector<const char*>& add);
// The same check for one file of the add list.
Usability check_added_file(const char* argument);

// Appends the usable files to the temporary file in list order, and warns of
// every other one, and of one that is no longer usable (it vanished or
// changed since the check).  *appended gets every file really appended.
void append_added_files(const std::vector<const char*>& add, const std::vector<Usability>& checked,
                        NameIndex* appended);

}  // namespace bankman
