// Every text databind prints, one function per message, each one print in
// the order the run reaches it.
#pragma once
#include <cstdint>

#include "databind/format/bundle_format.h"
#include "databind/format/bundle_reader.h"

namespace databind {

// The title line every run begins with, the usage shown when the command or
// its file is missing, and the line feed a finished command ends with.
void banner();
void usage();
void end_of_run();
void invalid_option(char command);

// The fatal messages (see fail in commands.h).
void memory_not_allocated();
void not_enough_memory();
void file_not_found();
void bad_file();
void bad_file_name();
void disk_full();
void cant_create_library();
void cant_update_library();
void cant_update_executable();
void cant_make_a_file();

// The line that names the form of the file l and x read, or the format error.
void bundle_form(BundleForm form);

// l: the listing.
void listing_title(const char* file);
void listing_heading();
void listing_row(const bundle_entry* entry, int64_t offset, LinkType link);

// a: the library created or extended, and each file as it goes in.
void creating_library(const char* library);
void adding_to_library(const char* library);
void adding_file(const char* name);
void file_added();

// a and x: count progress marks of a copy (see ProgressMarks).
void progress_marks(char mark, int64_t count);

// e: the binding, with a mark for each piece of the library copied.
void binding(const char* executable, int64_t library_length, int64_t executable_length);
void piece_mark();
void bound();

// x: the extraction, entry by entry.
void extracting_title(const char* file);
void overwrite_question(const char* target);
void overwriting();
void skipping();
void extracting_entry(const char* name);
void disk_full_question();
void entry_done();

}  // namespace databind
