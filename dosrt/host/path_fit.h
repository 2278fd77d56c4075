// Paths made to fit DOS's limits before a program sees them.
//
// The programs split a path as DOS does: the whole cut to 80 characters, the
// folder (after the drive, up to and including the last separator) to 65.
// A longer path would be cut to the folder above, or to another name, and
// the program would use a file the user never named.  So a path argument
// that would not fit has its folder given a drive of its own for the run
// (run_drives.h): "Z:\<deep folders>\music" becomes "Y:\music".  Lengths
// are CP932 bytes, as DOS counts them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dosrt::host {

inline constexpr size_t kDosPathLimit = 80;
inline constexpr size_t kDosFolderLimit = 65;

// True when dos (CP932) passes the split whole.  A path that names a folder
// (names_folder) must leave room for the separator a program adds before a
// name in it.
bool fits_dos_limits(std::string_view dos, bool names_folder);

// dos in a form that fits: itself, else its folder (the path itself when it
// ends in a separator, "." or "..") given a drive; *letter is that drive, 0
// when dos fit as it was.  Returns "" on success, else why no form fits.
std::string fit_dos_limits(const std::string& dos, std::string* fitted, char* letter);

}  // namespace dosrt::host
