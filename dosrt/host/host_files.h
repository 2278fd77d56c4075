// Host files under DOS paths.  Every call returns 0 or an errno value (see
// paths.h for the ones the path mapping adds); the DOS layer turns them into
// DOS error codes.  Opens, creates and writes honour DOSRT_FAULT.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dosrt::host {

enum class Access { kRead, kWrite, kReadWrite };

// The failure of an open or create that found a FIFO, a socket or a device
// node at the name: no errno says "not a regular file", so this value, above
// every errno, does (the DOS layer makes it access denied).
inline constexpr int kNotRegularFile = 0x10000;

// Opens an existing regular file; a folder is refused with EISDIR, a FIFO,
// socket or device node with kNotRegularFile, and the open never waits for
// one.
int open_file(std::string_view dos, Access access, int* fd);
// Creates a file, or empties the regular file that is there (anything else is
// refused as open_file refuses it), open for reading and writing.
int create_file(std::string_view dos, bool read_only, int* fd);
// Creates a file that is not there yet; EEXIST when something has its name.
int create_new_file(std::string_view dos, bool read_only, int* fd);
// A second descriptor of the same open file, sharing its position.
int duplicate_file(int fd, int* copy);
int close_file(int fd);

// Reads up to n bytes (fewer only at the end of the file).
int read_file(int fd, void* buffer, size_t n, size_t* got);
// One read of at most n bytes, as a terminal or a pipe gives them (a line,
// what is there); *got is 0 only at the end of the input.
int read_available(int fd, void* buffer, size_t n, size_t* got);
// Writes n bytes; a full disk stores fewer (*put) and reports ENOSPC.  A
// write of no bytes cuts the file at the current position.
int write_file(int fd, const void* buffer, size_t n, size_t* put);
// Copies up to n bytes from in's position to out's, both positions moving on:
// inside the kernel where the two files allow it, else through buffer (size
// bytes) in reads of size bytes, each followed by a write of what it got.
// While DOSRT_FAULT is set, always through buffer, so every write is counted
// as it would be in a plain copy.  to_disk: out is to be written through to
// the disk afterwards, so its disk writes start while the copy goes on.
// *moved is the bytes copied, fewer than n at the end of in; on failure
// *write_failed tells which side failed.
int copy_file_data(int in, int out, uint64_t n, void* buffer, size_t size, bool to_disk, uint64_t* moved,
                   bool* write_failed);
// Reserves disk space for n bytes from fd's position on, the file's length
// unchanged, so that writing them cannot find the disk full; ENOSPC when
// there is not that much, EOPNOTSUPP where the file system cannot.  Honours
// DOSRT_FAULT.
int reserve_space(int fd, uint64_t n);
int seek_file(int fd, int64_t offset, int whence, int64_t* position);
int file_size(int fd, int64_t* size);
// The device and inode of the file behind fd.
int file_identity(int fd, uint64_t* device, uint64_t* inode);
// The modification time of the file behind fd, in seconds since the epoch,
// and a new one for it.
int file_mtime(int fd, int64_t* mtime);
int set_file_mtime(int fd, int64_t mtime);
// Makes a folder (EEXIST when something has its name) and removes an empty
// one: ENOTDIR when the path names no folder, ENOTEMPTY when it holds
// anything, EBUSY when it is the current folder of its drive.
int make_folder(std::string_view dos);
int remove_folder(std::string_view dos);

int remove_file(std::string_view dos);
// Refuses with EEXIST when to names an existing file.
int rename_file(std::string_view from, std::string_view to);
// The DOS access test: true when the path names an existing file or folder.
bool path_exists(std::string_view dos);

}  // namespace dosrt::host
