// DOS file services for the programs at the handle level (3Ch-42h) and by
// name (41h, 43h, 56h).  Paths are DOS paths in CP932; the host layer maps
// them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "dosrt/dos/errors.h"

namespace dosrt::dos {

// A file's attributes, as function 43h and the directory search give them.
enum Attribute : uint8_t {
  kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08, kDirectory = 0x10, kArchive = 0x20,
};

enum OpenMode : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum Seek : uint8_t { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

// A device name (devices.h) opens the device, whatever the host holds.
Error open(const char* path, uint8_t mode, uint16_t* handle);           // 3Dh
Error create(const char* path, uint16_t attribute, uint16_t* handle);   // 3Ch
// 5Bh: as create, but kFileExists when something has the name already.
Error create_new(const char* path, uint16_t attribute, uint16_t* handle);
// 5Ah: a new file of a name no file in folder has (folder ends in a
// separator, or is empty or a drive for the current folder); *name gets the
// name made, eight hexadecimal digits without extension.
Error create_unique(const char* folder, uint16_t attribute, uint16_t* handle, std::string* name);
// 45h and 46h: a second handle of the same open file or device; both share
// the file's position.  force_duplicate closes `target` first when it is open.
Error duplicate(uint16_t handle, uint16_t* copy);
Error force_duplicate(uint16_t handle, uint16_t target);
// 57h: a file's date and time packed as DOS packs them, from and onto the
// host's modification time in local time.  A device has the date and time of
// the moment; setting them is accepted and changes nothing.
Error file_date_time(uint16_t handle, uint16_t* date, uint16_t* time);
Error set_file_date_time(uint16_t handle, uint16_t date, uint16_t time);
Error close(uint16_t handle);                                          // 3Eh
Error read(uint16_t handle, void* buffer, size_t n, size_t* got);       // 3Fh
Error write(uint16_t handle, const void* buffer, size_t n, size_t* put);  // 40h
Error seek(uint16_t handle, int64_t offset, uint8_t whence, int64_t* position);  // 42h
// A device is not removed or renamed (kAccessDenied); it exists, and has no
// attributes (kFileNotFound).
Error remove(const char* path);                                         // 41h
Error rename(const char* from, const char* to);                         // 56h
bool exists(const char* path);                                          // access test
// Attributes of a file or a folder (kDirectory): kReadOnly from the host's
// write permission (a file's), kHidden, kSystem and kArchive as the host
// keeps them (a file never given any has kArchive).  Setting them takes
// those four (other bits are ignored); kVolume and kDirectory are refused
// with kAccessDenied, as DOS refuses them.
Error get_attributes(const char* path, uint16_t* attributes);           // 43h 00h
Error set_attributes(const char* path, uint16_t attributes);            // 43h 01h
// The device information of a handle (44h 00h; the words and bits are in
// devices.h): CON's for the standard handles on a terminal or pipe, a
// device's own word for a device (handles 3 and 4 are AUX and PRN), else a
// file's word: its drive (0 = A:) and kNotAtEnd ("not written") until it is
// written.
Error device_info(uint16_t handle, uint16_t* info);
// 44h 01h: a device handle keeps the raw (binary) bit of info, which 44h 00h
// then reports; kInvalidData when DH is not 0, kInvalidFunction for a file.
Error set_device_info(uint16_t handle, uint16_t info);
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

// Closes every open file handle; the devices stay (process termination,
// after the streams).
void close_all_handles();

}  // namespace dosrt::dos
