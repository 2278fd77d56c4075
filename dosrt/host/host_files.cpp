#include "dosrt/host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "dosrt/host/faults.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/input_wait.h"
#include "dosrt/host/paths.h"
#include "dosrt/host/permissions.h"

namespace dosrt::host {

namespace {

int open_flags(Access access) {
  switch (access) {
    case Access::kRead: return O_RDONLY;
    case Access::kWrite: return O_WRONLY;
    case Access::kReadWrite: break;
  }
  return O_RDWR;
}

// Only regular files are opened: a folder, and a FIFO, socket or device node
// (which could block a run or never end), are refused, as is writing to a
// read-only file.  The open did not wait (O_NONBLOCK); a regular file's reads
// and writes block again.
int check_openable(int fd, const std::string& host, Access access) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kNotRegularFile;
  if (access != Access::kRead && is_read_only(AT_FDCWD, host.c_str(), st)) return EACCES;
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? 0 : errno;
}

// Opens host without waiting (a FIFO without a writer, a device) and keeps it
// only when check_openable takes it.
int open_checked(const std::string& host, int flags, Access access, int* fd, mode_t mode = 0) {
  int opened = ::open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (opened < 0) return errno == ENXIO ? kNotRegularFile : errno;  // a FIFO without a reader, a socket
  if (int err = check_openable(opened, host, access)) {
    ::close(opened);
    return err;
  }
  *fd = opened;
  return 0;
}

}  // namespace

int open_file(std::string_view dos, Access access, int* fd) {
  if (fault_refuses(FaultOp::kOpen)) return EACCES;
  return with_existing_file(dos, [&](const std::string& host) { return open_checked(host, open_flags(access), access, fd); });
}

int create_file(std::string_view dos, bool read_only, int* fd) {
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  mode_t mode = read_only ? 0444 : 0666;
  // A new file first: it needs no check and is not cut, which would make some
  // file systems write it out at its close.
  int opened = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (opened < 0 && errno != EEXIST) return errno;
  if (opened < 0) {
    // What stands there is emptied only when it is a regular file DOS may write.
    if (int err = open_checked(host, O_RDWR | O_CREAT, Access::kReadWrite, &opened, mode)) return err;
    if (::ftruncate(opened, 0) != 0) {
      int err = errno;
      ::close(opened);
      return err;
    }
  }
  note_created(host);
  *fd = opened;
  return 0;
}

int create_new_file(std::string_view dos, bool read_only, int* fd) {
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  int opened = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, read_only ? 0444 : 0666);
  if (opened < 0) return errno;
  note_created(host);
  *fd = opened;
  return 0;
}

int duplicate_file(int fd, int* copy) {
  int made = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (made < 0) return errno;
  *copy = made;
  return 0;
}

int close_file(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

int read_file(int fd, void* buffer, size_t n, size_t* got) {
  auto* p = static_cast<char*>(buffer);
  size_t total = 0;
  while (total < n) {
    ssize_t r = ::read(fd, p + total, n - total);
    if (r < 0) {
      if (errno == EINTR) continue;
      *got = total;
      return errno;
    }
    if (r == 0) break;
    total += size_t(r);
  }
  *got = total;
  return 0;
}

int read_available(int fd, void* buffer, size_t n, size_t* got) {
  *got = 0;
  if (fd == STDIN_FILENO) wait_for_input(fd);
  for (;;) {
    ssize_t r = ::read(fd, buffer, n);
    if (r >= 0) {
      *got = size_t(r);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int write_file(int fd, const void* buffer, size_t n, size_t* put) {
  *put = 0;
  size_t allowed;
  bool refused = fault_fails_write(n, &allowed);
  if (refused && allowed == 0) return ENOSPC;
  if (n == 0) {
    off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here < 0 || ::ftruncate(fd, here) != 0) return errno;
    return 0;
  }
  auto* p = static_cast<const char*>(buffer);
  while (*put < allowed) {
    ssize_t w = ::write(fd, p + *put, allowed - *put);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    *put += size_t(w);
  }
  return refused ? ENOSPC : 0;
}

int reserve_space(int fd, uint64_t n) {
  if (int err = fault_refuses_reserve(n)) return err;
  off_t here = ::lseek(fd, 0, SEEK_CUR);
  if (here < 0) return errno;
  for (;;) {
    int err = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, here, off_t(n)) == 0 ? 0 : errno;
    if (err != EINTR) return err;
  }
}

int seek_file(int fd, int64_t offset, int whence, int64_t* position) {
  int how = whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(fd, off_t(offset), how);
  if (r < 0) return errno;
  *position = int64_t(r);
  return 0;
}

int file_size(int fd, int64_t* size) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  *size = int64_t(st.st_size);
  return 0;
}

int file_identity(int fd, uint64_t* device, uint64_t* inode) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  *device = uint64_t(st.st_dev);
  *inode = uint64_t(st.st_ino);
  return 0;
}

int file_mtime(int fd, int64_t* mtime) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  *mtime = int64_t(st.st_mtime);
  return 0;
}

int set_file_mtime(int fd, int64_t mtime) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(mtime), 0}};
  return ::futimens(fd, times) == 0 ? 0 : errno;
}

int remove_file(std::string_view dos) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err;
  struct stat st;
  if (::lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EACCES;
  if (::unlink(host.c_str()) != 0) return errno;
  note_removed(host);
  return 0;
}

namespace {

// Renames source to target unless something stands at target: in one step
// where the file system can, else (RENAME_NOREPLACE unsupported) by a look
// at target before the rename.
int rename_no_replace(const std::string& source, const std::string& target) {
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) return EEXIST;
  return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int rename_file(std::string_view from, std::string_view to) {
  std::string source, target;
  if (int err = map_existing(from, &source)) return err;
  if (int err = map_new(to, &target)) return err;
  struct stat st;
  bool folder = ::lstat(source.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  // The same file under another case of its name is a rename, not a clash.
  if (target == source) return 0;
  if (int err = rename_no_replace(source, target)) return err;
  note_removed(source, folder);
  note_created(target);
  return 0;
}

bool path_exists(std::string_view dos) {
  std::string host;
  return map_existing(dos, &host) == 0;
}

}  // namespace dosrt::host
