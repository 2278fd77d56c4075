// DOS paths onto host paths.
//
// "\" and "/" both separate components; a 5Ch that is the second byte of a
// double-byte character belongs to it.  "X:" names the host folder of
// DOSRT_DRIVE_X, and "Z:" the host root while DOSRT_DRIVE_Z is unset.  A
// path is on the drive it names, else on the current drive (drives.h):
// from the drive's root after a separator, else from the drive's current
// folder (the host's current folder for the current drive).  Components are
// looked up by their exact name first, then by a match that ignores ASCII
// case.
//
// Failures are errno values: ENODEV for a drive without a folder, ENOTDIR
// for a missing folder on the way, ENOENT for a missing last component,
// EILSEQ for a name the host code page cannot hold.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dosrt::host {

// A DOS path taken apart: where it starts and its components (CP932).
struct DosPath {
  std::string base;                     // host folder it starts in ("" = current folder)
  std::vector<std::string> components;  // "." dropped, ".." stepped back through
  bool names_folder = false;            // ended in a separator, or had no components
  char letter = 0;                      // the drive it named, 0 for none
  bool from_root = false;               // base is the drive's root (or a current folder on no drive)
};

// The host folder of a drive letter (either case): DOSRT_DRIVE_X, else a
// folder the run gave the letter (run_drives.h), else the root for Z:; null
// for a drive without one.
const char* drive_folder(char letter);

// Splits a DOS path; ENODEV for an unknown drive, ENOTDIR for a ".." that
// would climb above a drive's root.  A path with ".." comes back from the
// drive's root, its components stepped through (step_through), so no path
// reaches a host folder above a drive, whatever links lie on the way.
int split_dos_path(std::string_view dos, DosPath* out);
// Moves the components of a folder below a drive's root along DOS steps,
// ".." one back: ENOTDIR for a step above the root.  The one rule of ".."
// for every path service and for a change of folder.
int step_through(const std::vector<std::string>& steps, std::vector<std::string>* components);
// Splits the part of a DOS path after its drive into its components by the
// Shift-JIS rule: empty ones and "." dropped, ".." kept; *names_folder as in
// DosPath.
void split_components(std::string_view dos, std::vector<std::string>* components, bool* names_folder);

// Whether the folder that the first count components of path lead to is a
// drive's root (a host current folder on no drive counts as one): the
// folders of a root have no "." and ".." entries.
bool is_drive_root(const DosPath& path, size_t count);

// The host path of an existing file or folder.
int map_existing(std::string_view dos, std::string* host);
// Runs attempt (a call that returns 0 or an errno value) on the host path of
// an existing file (or folder): with the exact name first, and when that
// gives ENOENT, with a name of the folder that differs in case.  No look at
// the file comes before the call itself.
int with_existing_file(std::string_view dos, const std::function<int(const std::string& host)>& attempt);
// The host path for a file about to be made: the folders looked up, the last
// component as given unless a file of that name in another case is there.
int map_new(std::string_view dos, std::string* host);
// The host path of an existing folder named by all of dos's components.
int map_folder(const DosPath& path, size_t count, std::string* host);

// Two host names are the same ignoring case when they are equal with their
// ASCII letters in upper case, the second byte of a double-byte character
// never touched when names are CP932 bytes on the host.  The hash is equal
// for names that are the same ignoring case.
bool same_ignoring_case(std::string_view a, std::string_view b);
size_t case_folded_hash(std::string_view name);

// A host name in a host folder ("" for the current folder).
std::string join_path(const std::string& folder, const std::string& name);
// The folder of a host path: "." for a bare name, "/" for one in the root.
std::string folder_of(const std::string& host_path);

// A DOS name (CP932) as the host spells it; EILSEQ when it has no spelling.
int host_name(std::string_view dos_name, std::string* out);
// A host name as DOS spells it (CP932); EILSEQ when it has no spelling.
int dos_name(std::string_view host_name, std::string* out);

}  // namespace dosrt::host
