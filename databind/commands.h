// The four commands.  Each prints its own messages; a fatal error has printed
// its message when CommandResult::kFatal comes back.
#pragma once

namespace databind {

enum class CommandResult {
  kDone,        // the run ends with a line feed and status 0
  kIncomplete,  // the run ends with a line feed and status 255
  kFatal,       // the run ends at once with status 255
};

// a: every file matching any of the patterns into the library.
CommandResult command_add(const char* library, char* const* patterns, int pattern_count);
// e: the library behind the executable.
CommandResult command_bind(const char* executable, const char* library);
// l: the entries of a library or a bound executable.
CommandResult command_list(const char* file);
// x: every entry into output_dir (empty: the current folder).
CommandResult command_extract(const char* file, const char* output_dir);

// Prints a fatal message (one of messages.h); the result that ends the run.
CommandResult fail(void (*message)());
// The same, then a note on standard error with the host's reason why the
// last file service failed on name.
CommandResult fail_because(void (*message)(), const char* name);

}  // namespace databind
