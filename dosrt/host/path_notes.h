// The runtime's notes on standard error when a name or path given to a
// program must change to fit DOS, or cannot: one place, so that every such
// note reads alike.  Texts are host text (what the user typed, host folders).
#pragma once
#include <string>

namespace dosrt::host {

// "dosrt: <what>: ..." says that folder is the root of letter for this run.
void note_drive_given(const std::string& what, char letter, const std::string& folder);
// Ends the run before any file is touched: "dosrt: <what> ...: <why>", with
// the program's status for a fatal error.
[[noreturn]] void refuse_unfit_path(const std::string& what, const std::string& why, int status);

}  // namespace dosrt::host
