#include "dosrt/host/safe_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dosrt/host/faults.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/permissions.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

struct Claim {
  dev_t dev;
  ino_t ino;
  int fd;  // holds the lock until the process ends
};

std::vector<Claim>& claims() {
  static std::vector<Claim> all;
  return all;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens host for writing without following a link, checks whose file it is,
// locks it, and checks that the name still stands for the locked file.
int open_and_lock(const std::string& host, int* fd, struct stat* st) {
  int opened = ::open(host.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (opened < 0) return errno == ELOOP ? EACCES : errno;
  struct stat now;
  int err = 0;
  if (::fstat(opened, st) != 0) err = errno;
  else if (!S_ISREG(st->st_mode) || st->st_uid != ::geteuid() || st->st_nlink != 1) err = EACCES;
  else if (::flock(opened, LOCK_EX | LOCK_NB) != 0) err = errno;
  else if (::lstat(host.c_str(), &now) != 0 || !same_file(*st, now)) err = EAGAIN;  // replaced meanwhile
  if (err != 0) {
    ::close(opened);
    return err;
  }
  note_created(host);
  *fd = opened;
  return 0;
}

int sync_path(const std::string& host, int flags) {
  int fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err == EINVAL ? 0 : err;  // a file system without a disk to commit to
}

// The permissions the replacement takes over: those of the file it replaces,
// or a new file's.
mode_t replacement_mode(const std::string& fresh, const std::string& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }
  mode_t mode = st.st_mode & 07777;
  if (::chown(fresh.c_str(), st.st_uid, st.st_gid) != 0) mode &= 0777;  // set-id bits only with the same group
  return mode;
}

}  // namespace

int claim_private_file(std::string_view dos) {
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  int fd = -1, err = EAGAIN;
  struct stat st;
  for (int attempt = 0; attempt < 3 && err == EAGAIN; ++attempt) err = open_and_lock(host, &fd, &st);
  if (err != 0) return err == EAGAIN ? EACCES : err;
  // Only a file with bytes in it is cut: cutting an empty one would make some
  // file systems write the whole new contents out at close.
  if (st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    err = errno;
    ::close(fd);
    return err;
  }
  claims().push_back({st.st_dev, st.st_ino, fd});
  return 0;
}

bool is_claimed_file(std::string_view dos) {
  std::string host;
  struct stat st;
  if (map_existing(dos, &host) != 0 || ::lstat(host.c_str(), &st) != 0) return false;
  for (const Claim& c : claims())
    if (c.dev == st.st_dev && c.ino == st.st_ino) return true;
  return false;
}

int check_replaceable(std::string_view dos) {
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  bool whole = S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
  return whole ? 0 : EXDEV;
}

bool is_read_only_file(std::string_view dos) {
  std::string host;
  struct stat st;
  if (map_existing(dos, &host) != 0 || ::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return is_read_only(AT_FDCWD, host.c_str(), st);
}

int create_exclusive_file(std::string_view dos) {
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  note_created(host);
  return 0;
}

int replace_by_rename(std::string_view fresh_dos, std::string_view target_dos) {
  std::string fresh, target;
  int err = map_existing(fresh_dos, &fresh);
  if (err == 0) err = map_new(target_dos, &target);
  if (err == 0 && ::chmod(fresh.c_str(), replacement_mode(fresh, target)) != 0) err = errno;
  if (err == 0) err = sync_path(fresh, O_RDONLY);
  if (err == 0 && ::rename(fresh.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    if (!fresh.empty() && ::unlink(fresh.c_str()) == 0) note_removed(fresh);
    return err;
  }
  note_removed(fresh);
  note_created(target);
  sync_path(folder_of(target), O_RDONLY | O_DIRECTORY);  // the rename lasts once the folder is written
  return 0;
}

int commit_file(std::string_view dos) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err;
  return sync_path(host, O_RDONLY);
}

}  // namespace dosrt::host
