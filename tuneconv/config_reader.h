// The configuration file tuneconv.cfg: lines "1:...", "2:...", "3:..." set
// the channel assignments; ";" starts a comment.
#pragma once

// The configuration path beside the program whose own path is program_path.
void config_path_for(const char* program_path, char* out /* 81 bytes */);
// Reads the configuration at path into the channel table, printing the
// messages for a missing file and for malformed lines.
void config_read(const char* path);
// Takes one line as read (it is cleaned in place).
void config_apply_line(char* line);
