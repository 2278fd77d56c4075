// The files of the add list: whether each is usable, checked before the walk
// and again as it is appended (see Rebuild).
#pragma once

namespace bankman {

enum class Usability { kUsable, kNotFound, kNotObject, kTooLarge };

// Checks a file of the add list without printing: whether it opens and holds
// a sound object that fits a library entry.  A file that ends inside its
// header text ends the run.  The old object of a name is only left out of the
// new library for an added file found usable.
Usability check_added_file(const char* argument);

}  // namespace bankman
