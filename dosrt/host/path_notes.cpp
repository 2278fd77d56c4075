#include "dosrt/host/path_notes.h"

#include "dosrt/base/fatal.h"
#include "dosrt/host/console_out.h"
#include "dosrt/host/path_fit.h"

namespace dosrt::host {

namespace {

const std::string kLimits = "DOS's limits (a folder of " + std::to_string(kDosFolderLimit) + " characters, a path of " +
                            std::to_string(kDosPathLimit) + ")";

}  // namespace

void note_drive_given(const std::string& what, char letter, const std::string& folder) {
  diagnostic(what + ": " + std::string(1, letter) + ": is " + folder + " for this run, to fit " + kLimits);
}

void refuse_unfit_path(const std::string& what, const std::string& why, int status) {
  base::fatal(what + " does not fit " + kLimits + ": " + why, status);
}

}  // namespace dosrt::host
