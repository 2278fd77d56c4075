// The per-user private folder: where the persistent machine's image lives and
// where temporary files go when TMP and TMPDIR are unset, so that nothing of
// one user sits in a folder another user can write.
#pragma once
#include <string>

namespace dosrt::host {

// $XDG_RUNTIME_DIR/dosrt, else the fallback under the shared /tmp.
std::string private_folder();
// /tmp/dosrt-<uid>: another user may have made it first, so it is checked.
std::string private_folder_under_tmp();

// Makes every missing folder of an absolute path with mode 0700: 0, or the
// errno of the first that could not be made, named in *failed.
int make_private_folders(const std::string& folder, std::string* failed);

// Why folder cannot be trusted to be private: "" when it is a real folder (not
// a link) owned by the user and not writable by group or others.
std::string private_folder_problem(const std::string& folder);

}  // namespace dosrt::host
