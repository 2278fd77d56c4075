// Every text bankman prints, one function per message, each one print in
// the order the run reaches it.
#pragma once
#include <cstdint>

#include "bankman/format/lis_reader.h"

namespace bankman {

// The title lines every run begins with, and the syntax shown when nothing
// names a library.
void banner();
void usage();

// The library a run works on, before anything is done to it.
void library_heading(const char* path);
void command_prefix_error(const char* argument);

// The libraries read.
void cant_read_library(const char* path);
void new_library_file();
void damaged_library(const char* path);
// Why a library's header was refused (header is not LisHeader::kOk).
void refused_header(LisHeader header, const char* path, const LisVersion& version);

// The listing.
void listing_heading();
void listing_row(int number, const char* name, const char* driver_id, int64_t size);

// The objects added and replaced.
void file_not_found(const char* argument);
void not_sound_object(const char* argument);
void object_too_large(const char* argument);
void damaged_object(const char* argument);
void already_registered(const char* name);
void not_replaced(const char* name);

// An extraction: the line begins before the copy and ends after it.
void cant_make_file();
void extracting(const char* name, int64_t size);
void extracted();
void extraction_cut_short();
void cant_write_extracted(const char* name);

// The temporary file and the copy back into the library.
void cant_create_temporary(const char* path);
void cant_write_temporary(const char* path);
void cant_read_temporary(const char* path);
void cant_create_file(const char* path);
void cant_write_file(const char* path);
void no_memory_to_copy();
void kept_in_temporary(const char* library_path, const char* temporary_path);

// A note for standard error: the library, written over in place, failed
// midway and holds part of the new one, which is whole in the temporary file.
void library_incomplete(const char* library_path, const char* temporary_path);

}  // namespace bankman
