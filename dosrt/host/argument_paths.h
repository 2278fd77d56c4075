// Host paths on the command line, given a DOS form.
//
// A DOS program reads a word that begins with "/" as a switch, so a host path
// gets a drive before the program sees it.  A word is read as up to two
// command marks ("+", "-", "*": "+/x/lib" adds, "-+/x/lib" replaces), then
// the path.  The path is a host path when
//   - it is "~" or begins with "~/" and HOME is an absolute folder: "~" is
//     HOME; or
//   - it begins with "/", names at least one folder below the root ("/a/b",
//     not "/a": every switch has that shape, even when the root holds such a
//     name), and that first folder ("/a") exists on the host; the rest may be
//     missing, so a mistyped path is reported as a missing file.
// A switch or option word ("/name=value", else "/name:value", or with "-")
// whose value is a host path gets the value in DOS form: "/f1=~/x".
// The DOS form is the drive whose folder holds the path (the longest such
// folder, Z: standing for the root while DOSRT_DRIVE_Z is unset), then the
// rest with "\" separators: "/home/u/lib" is "Z:\home\u\lib".  A path no
// drive holds, or one with a "\" in a name (DOS would split there), stays as
// it is; a "~" path then still becomes HOME's.  Everything else is never
// changed.
#pragma once
#include <string>

namespace dosrt::host {

// A word taken apart, still in the host's code page: what stays as typed,
// then the path.
struct ArgumentWord {
  std::string kept;          // command marks, or an option's "/name="
  std::string path;          // a host path in DOS form, else as typed
  bool may_be_path = false;  // a host path, or a word with a drive or a separator that is no switch
};

ArgumentWord read_argument_word(const std::string& word);
// The word as the DOS program is to see it: kept, then path.
std::string dos_form_of_word(const std::string& word);

}  // namespace dosrt::host
