#include "dosrt/host/no_follow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dosrt/host/faults.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/locked_open.h"
#include "dosrt/host/paths.h"
#include "dosrt/host/permissions.h"

namespace dosrt::host {

namespace {

constexpr int kAttempts = 8;

bool identity_of(std::string_view dos, struct stat* st) {
  std::string host;
  return map_existing(dos, &host) == 0 && ::stat(host.c_str(), st) == 0;
}

bool same_inode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A new file; EEXIST when something stands at host.  A new file is empty
// already and is never cut, which would make some file systems write it out
// at its close.
int create_new(const std::string& host, int* fd) {
  int opened = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (opened < 0) return errno;
  *fd = opened;
  return 0;
}

// Opens what stands at host for writing without following a symbolic link
// and without blocking on a FIFO; *st describes it.  ENOENT when it has gone.
int open_standing(const std::string& host, int* fd, struct stat* st) {
  int opened;
  if (int err = open_no_follow(host, O_WRONLY, &opened)) return err;
  if (::fstat(opened, st) != 0) {
    int err = errno;
    ::close(opened);
    return err;
  }
  *fd = opened;
  return 0;
}

// Only a regular file that no other name shares is written in place.
bool writable_in_place(const std::string& host, const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_nlink == 1 && !is_read_only(AT_FDCWD, host.c_str(), st);
}

// Empties an opened file that had bytes and makes its writes blocking again.
int make_ready(int fd, const struct stat& st) {
  if (st.st_size > 0 && ::ftruncate(fd, 0) != 0) return errno;
  return ::fcntl(fd, F_SETFL, 0) == 0 ? 0 : errno;
}

int close_failing(int fd, int err) {
  ::close(fd);
  return err;
}

// One try at the work file: made new or opened, checked, locked and
// emptied.  EAGAIN when the name changed meanwhile.
int take_work_file(const std::string& host, int* fd) {
  int opened = -1;
  struct stat st;
  int err = create_new(host, &opened);
  if (err == 0 && ::fstat(opened, &st) != 0) return close_failing(opened, errno);
  if (err == EEXIST) err = open_standing(host, &opened, &st);
  if (err != 0) return err == ENOENT ? EAGAIN : err;
  if (!writable_in_place(host, st) || st.st_uid != ::geteuid()) return close_failing(opened, EACCES);
  if ((err = lock_waiting(opened, host)) != 0) return close_failing(opened, err);
  // The run we waited for may have renamed the file away, or another taken its place.
  struct stat now;
  if (::lstat(host.c_str(), &now) != 0 || !same_inode(st, now)) return close_failing(opened, EAGAIN);
  if (::fstat(opened, &st) != 0) return close_failing(opened, errno);
  if ((err = make_ready(opened, st)) != 0) return close_failing(opened, err);
  *fd = opened;
  return 0;
}

}  // namespace

int create_file_no_follow(std::string_view dos, int* fd) {
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int err = create_new(host, fd);
    if (err != EEXIST) {
      if (err == 0) note_created(host);
      return err;
    }
    int opened = -1;
    struct stat st;
    err = open_standing(host, &opened, &st);
    if (err == ENOENT) continue;  // removed meanwhile: make it new
    if (err != 0) return err;
    if (!writable_in_place(host, st)) return close_failing(opened, EACCES);
    if ((err = make_ready(opened, st)) != 0) return close_failing(opened, err);
    *fd = opened;
    return 0;
  }
  return EACCES;
}

int create_new_file(std::string_view dos, int* fd) {
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  int err = create_new(host, fd);
  if (err == 0) note_created(host);
  return err;
}

int create_work_file(std::string_view dos, int* fd) {
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int opened = -1;
    int err = take_work_file(host, &opened);
    if (err == EAGAIN) continue;
    if (err != 0) return err;
    // The lock lives on in a second descriptor, so closing the file keeps it.
    if (::dup(opened) < 0) return close_failing(opened, errno);
    note_created(host);
    *fd = opened;
    return 0;
  }
  return EACCES;
}

bool same_host_file(std::string_view a, std::string_view b) {
  struct stat sa, sb;
  return identity_of(a, &sa) && identity_of(b, &sb) && same_inode(sa, sb);
}

int set_length(std::string_view dos, int64_t length) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err;
  return ::truncate(host.c_str(), off_t(length)) == 0 ? 0 : errno;
}

}  // namespace dosrt::host
