// Notes from the loader about limits of the host's longer command lines; they
// go to standard error, never into the loader's own output.
#pragma once

void runtime_note(const char* format, ...) __attribute__((format(printf, 1, 2)));
