// The folder that holds the machine image.
#pragma once
#include <string>

namespace dosrt::machine {

// The image's folder, made (mode 0700) when `create` is set and it is missing.
// The fallback folder under /tmp is refused through fatal() unless it is a
// real folder owned by the user and not writable by others.  Returns false
// when the folder is missing and `create` is not set.
bool prepare_image_folder(const std::string& image_path, bool create);

// Ends the run through fatal() unless `folder` is a real folder (not a link)
// owned by the user and not writable by group or others.
void check_private_folder(const std::string& folder);

// The folder part of a path ("." for a bare name).
std::string folder_of(const std::string& path);

}  // namespace dosrt::machine
