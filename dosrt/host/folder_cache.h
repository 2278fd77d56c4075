// What the runtime has learnt of host folders during a run, so that making or
// opening many files in one folder costs the same for each file, however many
// the folder holds:
//
// - resolved folders: each DOS folder (where a path starts and its folder
//   components) maps to the host folder it was found at, looked up once;
// - listings: the names a host folder holds, by their case-folded form, read
//   the first time a name is looked for in another case, then answering each
//   such lookup from memory.
//
// The runtime's own creates, renames and removals keep both current.  Changes
// other programs make meanwhile are not watched: an exact name is always
// asked of the host, a listed name that has gone makes the listing be read
// again, and a spelling in another case that appeared during the run is not
// seen.
#pragma once
#include <string>

namespace dosrt::host {

// The host folder remembered for key (a DOS folder, see paths.cpp).
bool cached_folder(const std::string& key, std::string* host_folder);
void remember_folder(const std::string& key, const std::string& host_folder);

// The entry of folder ("" is the current folder) whose name matches name
// ignoring case; the first in byte order when several do.
bool find_ignoring_case(const std::string& folder, const std::string& name, std::string* found);

// The name under which a file named name is made in folder: the name itself
// when it stands there or nothing there matches it ignoring case, else the
// first of the matching names in byte order (to DOS the same name).
std::string spelling_for_new(const std::string& folder, const std::string& name);

// The runtime made host_path (a file it created, a rename's target).
void note_created(const std::string& host_path);
// The runtime removed host_path or renamed it away; folder: it was a folder.
void note_removed(const std::string& host_path, bool folder = false);

// Forgets everything learnt (a new current folder or code page, in tests).
void forget_folders();

}  // namespace dosrt::host
