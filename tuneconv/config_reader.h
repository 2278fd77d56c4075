// The configuration file tuneconv.cfg: lines "1:...", "2:...", "3:..." set
// the channel assignments; ";" starts a comment.
#pragma once

#include <cstddef>

namespace tuneconv {

// Room for the configuration path: the program may sit in a host folder far
// deeper than a DOS directory.
inline constexpr size_t kConfigPathMax = 4096;

// The configuration path beside the program whose own path is program_path,
// its folder taken whole; empty when it does not fit kConfigPathMax bytes.
void config_path_for(const char* program_path, char* out /* kConfigPathMax bytes */);
// Reads tuneconv.cfg into the channel table: the one beside the program
// (program_path's folder), else the first in the host's configuration folders
// (dosrt/host/config_folders.h).  When there is none, prints the message for
// the path beside the program and notes on standard error where it looked.
void config_load(const char* program_path);
// Reads the configuration at path into the channel table, printing the
// message for each malformed line; false when the file cannot be opened.
bool config_read(const char* path);
// Takes one line as read (it is cleaned in place).
void config_apply_line(char* line);

}  // namespace tuneconv
