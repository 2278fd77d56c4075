// Host side of the files a program must not lose or let be redirected: the
// private temporary file and the replacement of a file by a rename.  Every
// call returns 0 or an errno value; paths are DOS paths (CP932).
#pragma once
#include <string_view>

namespace dosrt::host {

// Creates or empties a file private to this run without following a symbolic
// link; a file that is not this user's own single-linked regular file is
// refused (EACCES), and so is one another run has claimed (EWOULDBLOCK).
// The claim (a lock) is held until the process ends.
int claim_private_file(std::string_view dos);
// True while dos still names, without a link on the last step, a file this
// run has claimed.
bool is_claimed_file(std::string_view dos);

// EXDEV when a rename onto dos would not replace the file it stands for whole:
// a symbolic link, a file with other hard links, another user's file.
int check_replaceable(std::string_view dos);
// Creates dos as a new empty file of this user only; EEXIST when it is there.
int create_exclusive_file(std::string_view dos);
// Gives fresh the permissions of target (when there is one), commits it to the
// disk and renames it over target.  On failure fresh is removed.
int replace_by_rename(std::string_view fresh, std::string_view target);

// True when dos names a regular file (links followed) that has no write bit or
// that this user may not write: to DOS a read-only file.
bool is_read_only_file(std::string_view dos);

// Writes the data of the file at dos through to the disk.
int commit_file(std::string_view dos);

}  // namespace dosrt::host
