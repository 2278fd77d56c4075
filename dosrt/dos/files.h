// DOS file services for the programs: handles, buffered streams, directory
// search.  Paths are DOS paths in CP932; the host layer maps them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/dos/errors.h"

namespace dosrt::dos {

// ---- handle level (3Ch-42h) ----
enum OpenMode : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum Seek : uint8_t { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

Error open(const char* path, uint8_t mode, uint16_t* handle);           // 3Dh
Error create(const char* path, uint16_t attribute, uint16_t* handle);   // 3Ch
Error close(uint16_t handle);                                          // 3Eh
Error read(uint16_t handle, void* buffer, size_t n, size_t* got);       // 3Fh
Error write(uint16_t handle, const void* buffer, size_t n, size_t* put);  // 40h
Error seek(uint16_t handle, int64_t offset, uint8_t whence, int64_t* position);  // 42h
Error remove(const char* path);                                         // 41h
Error rename(const char* from, const char* to);                         // 56h
bool exists(const char* path);                                          // access test
// Attributes of a file (kArchive, with kReadOnly when it is read-only) or a
// folder (kDirectory).  Setting them keeps the read-only bit alone, on the
// host's write permission; the others are accepted and ignored, except
// kVolume and kDirectory, which DOS refuses with kAccessDenied.
Error get_attributes(const char* path, uint16_t* attributes);           // 43h 00h
Error set_attributes(const char* path, uint16_t attributes);            // 43h 01h
// The device information of a handle (44h 00h): kConsoleDevice for the
// standard handles on a terminal or pipe, kNullDevice for NUL, else a file's
// word: its drive (0 = A:) and kNotWritten until it is written.
Error device_info(uint16_t handle, uint16_t* info);
inline constexpr uint16_t kConsoleDevice = 0x80D3, kNullDevice = 0x8084, kNotWritten = 0x0040;
// Gives a host file the host layer opened a DOS handle with the given access
// (kRead, kWrite, kReadWrite); with no handle free the file is closed and
// kTooManyOpenFiles returned.
Error adopt_host_file(int fd, uint8_t access, uint16_t* handle);
// The runtime's own: copies up to n bytes from source's position to
// destination's, both files, inside the host's kernel where it can, else
// through buffer (size bytes) as reads of size bytes and writes of what they
// got.  *moved is the bytes copied, fewer than n at the end of source.
// *write_failed (may be null) tells a failed write from a failed read.
// kToDisk: the destination is to be written through to the disk (function
// 68h) afterwards; its disk writes start while the copy goes on.
enum class CopyTarget : uint8_t { kCache, kToDisk };
Error copy_data(uint16_t source, uint16_t destination, uint64_t n, void* buffer, size_t size, uint64_t* moved,
                bool* write_failed = nullptr, CopyTarget target = CopyTarget::kCache);
// The runtime's own: reserves disk space for n bytes from the handle's
// position on, the file's length unchanged, so that writing them cannot find
// the disk full.  kHandleDiskFull when there is not that much; a file system
// that cannot reserve gives kInvalidFunction.
Error reserve_space(uint16_t handle, uint64_t n);
// The length of the file behind a handle (0 for a device).
Error handle_length(uint16_t handle, int64_t* length);

// Which host file a handle or a search result stands for: the same for one
// file under any of its names.
struct FileId {
  uint64_t device = 0, inode = 0;
  bool operator==(const FileId&) const = default;
};
Error handle_file_id(uint16_t handle, FileId* id);

// ---- buffered streams, as the C library's ----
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
int file_eof(File* f);
// Gives the stream a buffer of n bytes in DOS memory (as setvbuf with _IOFBF).
int file_set_buffer(File* f, FarPtr buffer, size_t n);

// Closes every open stream (flushing it).
void close_all_streams();
// Closes every open file handle; the devices stay (process termination,
// after the streams).
void close_all_handles();

// ---- directory search (4Eh, 4Fh) ----
struct FindData {
  uint8_t attribute;
  uint16_t time;
  uint16_t date;
  int32_t size;
  char name[13];
  uint32_t search_id;  // the runtime's own
  uint32_t index;
  FileId file;         // the runtime's own: the host file found (links followed)
};
enum Attribute : uint8_t {
  kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08, kDirectory = 0x10, kArchive = 0x20,
};
// Normal files match whatever attributes are asked for, as on DOS; only a
// search for the volume label alone (kVolume) finds nothing.  No match is
// kFileNotFound for a name without wildcards, else kNoMoreFiles.
Error find_first(const char* pattern, uint8_t attributes, FindData* data);
Error find_next(FindData* data);

}  // namespace dosrt::dos
