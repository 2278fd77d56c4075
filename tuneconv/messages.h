// Every text tuneconv prints, one function per message, each in the order the
// run reaches it; and the notes it leaves on standard error.
#pragma once
#include <string>
#include <vector>

#include "tuneconv/channel_line.h"

namespace tuneconv {

// The title lines every run begins with, and the syntax shown when no song
// text is named.
void banner();
void usage();

// The configuration: a line of the wrong form, or no file at all (path: the
// one beside the program).
void config_format_error();
void config_missing(const char* path);

// The files that cannot be opened, created or written.
void cant_open_file(const char* path);
void cant_create_file(const char* path);
void cant_write_file(const char* path);

// The conversion: the song text it reads, each output file as it begins and
// as it is closed (the last one with thanks), and a problem of the song
// text's line number line (from 1).
void conversion_heading(const char* input_path);
void converting(const char* output_path);
void converted(const char* output_path);
void converted_last(const char* output_path);
void line_problem(const char* input_path, long line, LineProblem problem);

// Notes for standard error: a channel assignment kept for want of memory, and
// every place a configuration was looked for in vain.
void no_memory_for_assignment(char channel);
void no_configuration(const char* beside, const std::vector<std::string>& others);

}  // namespace tuneconv
