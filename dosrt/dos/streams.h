// Buffered streams over DOS handles (handles.h), as the C library's FILE.
// Paths are DOS paths in CP932.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/dos/handles.h"

namespace dosrt::dos {

struct File;
// Modes "r", "w", "a", "r+", "w+", "a+", each optionally with "b"; without
// "b" the stream is DOS text (CR dropped and Ctrl-Z ending on reading, LF
// written as CR LF).  Null when the file cannot be opened.
File* file_open(const char* path, const char* mode);
// A stream over a handle already open (as fdopen), in one of those modes;
// null, with the handle closed, when the mode is wrong or no stream is free.
File* file_adopt(uint16_t handle, const char* mode);
int file_close(File* f);
size_t file_read(void* buffer, size_t size, size_t count, File* f);
size_t file_write(const void* buffer, size_t size, size_t count, File* f);
int file_getc(File* f);                 // -1 at the end
int file_putc(int c, File* f);          // -1 on failure
char* file_gets(char* buffer, int n, File* f);
// As file_gets; returns the bytes stored before the closing NUL, a NUL byte of
// the text counted like any other: 0 at the end of the text.
size_t file_gets_counted(char* buffer, int n, File* f);
int file_puts(const char* s, File* f);
int file_printf(File* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
int file_seek(File* f, int64_t offset, int whence);
int64_t file_tell(File* f);
int64_t file_length(File* f);
int file_flush(File* f);
// Copies up to n bytes from from's position to to's, inside the host's kernel
// where both are binary streams of files that allow it, else through buffer
// (size bytes).  Returns the bytes copied: fewer than n when from ends first
// or a write fails (file_error(to) then) or a read fails (file_error(from)).
int64_t file_copy(File* from, File* to, int64_t n, void* buffer, size_t size);
int file_error(File* f);
// The handle under the stream (as fileno).
uint16_t file_handle(File* f);
int file_eof(File* f);
// Gives the stream a buffer of n bytes in DOS memory (as setvbuf with _IOFBF).
int file_set_buffer(File* f, base::FarPtr buffer, size_t n);

// Closes every open stream (flushing it).
void close_all_streams();

}  // namespace dosrt::dos
