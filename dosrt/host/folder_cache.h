// Looking up a name in a host folder ignoring case, from a listing of the
// folder kept for the run, so that making many files in one folder does not
// read the whole folder for each of them.
//
// A listing is read again when the folder's modification time has changed.
// The runtime's own creates add their name to it (and take the folder's new
// time); its own renames and removals drop it.
#pragma once
#include <string>

namespace dosrt::host {

// The entry of folder ("" is the current folder) whose name matches name
// ignoring case; the first in byte order when several do.
bool find_ignoring_case(const std::string& folder, const std::string& name, std::string* found);

// The runtime made host_path (a file it created, a rename's target).
void note_created(const std::string& host_path);
// The runtime removed host_path or renamed it away.
void note_removed(const std::string& host_path);

}  // namespace dosrt::host
