// Notes from the loader about what the specified output has no words for (the
// limits of longer host command lines, a file that is no driver module); they
// go to standard error, never into the loader's own output.
#pragma once

namespace drvload {

void runtime_note(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace drvload
