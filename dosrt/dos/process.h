// Processes: a PSP per program run, its environment, its termination.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dosrt/base/memory.h"

namespace dosrt::dos {

// Paragraphs of a program's own block: the PSP and the program's stack.
inline constexpr uint16_t kProgramBlockParagraphs = 0x100;
// The largest environment block DOS allows, in bytes.
inline constexpr uint16_t kEnvironmentMax = 0x8000;

uint16_t current_psp();
// The disk transfer area (functions 1Ah and 2Fh): PSP:0080h of a process
// when it starts.
base::FarPtr current_dta();
void set_dta(base::FarPtr dta);
// The value of a variable in the current process's DOS environment, or null.
const char* get_env(const char* name);

// Starts a DOS process: an environment block of the "NAME=value" strings of
// env followed by the program's path args[0], then the program's own block
// (kProgramBlockParagraphs) with its PSP, named `name` in its control block
// and owning both blocks.  The command tail holds args[1..] joined by blanks.
// The new PSP becomes the current one; the DOS's own tables are written
// first (dos_tables.h).  Returns its segment, or 0 when the
// memory does not suffice.
uint16_t create_process(const char* name, const std::vector<std::string>& args, const std::vector<std::string>& env);

// Ends the process at `psp` as DOS does: every block it owns is freed,
// adjacent free blocks are joined, and its parent becomes the current PSP.
void end_process(uint16_t psp);

// Closes every open stream (flushing it), then every file handle.
void close_all_files();

// Ends the current program as DOS does: every block owned by its PSP is
// freed, open files are closed, console output is flushed; the persistent
// machine of a run that holds it exclusively is committed.  Then the host
// process exits with the status.
[[noreturn]] void terminate(int status);

}  // namespace dosrt::dos
