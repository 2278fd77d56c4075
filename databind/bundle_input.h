// Opening the file that l and x read: a library or a bound executable.
#pragma once
#include "databind/commands.h"
#include "databind/format/bundle_format.h"
#include "databind/format/bundle_reader.h"

namespace databind {

// Opens path with a stream buffer, identifies its form and prints the line
// that names it.  in->file() is the stream at the first entry, or null when the
// command ends here: CommandResult::kFatal after the message when the file cannot be
// opened, CommandResult::kDone when it is of neither form.
CommandResult open_bundle_input(const char* path, RecordStream* in, LinkType* link);

// Names a damaged entry on standard error.
void note_damaged_entry(const char* path, const bundle_entry* entry, const RecordStream* in);

// Ends a walk of path's entries that stopped at next: a damaged entry is
// named and makes the run incomplete; the file is closed.  The command's
// result.
CommandResult close_bundle_input(const char* path, RecordStream* in, NextEntry next, const bundle_entry* entry,
                                 CommandResult result);

}  // namespace databind
