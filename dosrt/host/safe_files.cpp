#include "dosrt/host/safe_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "dosrt/host/faults.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/host_files.h"
#include "dosrt/host/locked_open.h"
#include "dosrt/host/paths.h"
#include "dosrt/host/permissions.h"

namespace dosrt::host {

namespace {

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// This user's own writable regular file with no other name: one that a
// private file may be made of, or a leftover that may be removed.
bool is_own_single_file(int fd, const std::string& host, struct stat* st) {
  return ::fstat(fd, st) == 0 && S_ISREG(st->st_mode) && st->st_uid == ::geteuid() && st->st_nlink == 1 &&
         !is_read_only(AT_FDCWD, host.c_str(), *st);
}

// Opens host for writing, checks whose file it is, locks it (waiting for the
// run that holds it), checks again what that run left, and checks that the
// name still stands for the locked file (EAGAIN when it was removed or
// replaced meanwhile).
int open_and_lock(const std::string& host, int* fd, struct stat* st) {
  int opened;
  if (int err = open_no_follow(host, O_RDWR | O_CREAT, &opened)) return err;
  struct stat now;
  int err = is_own_single_file(opened, host, st) ? lock_waiting(opened, "the temporary file " + host) : EACCES;
  if (err == EACCES && st->st_nlink == 0) err = EAGAIN;  // the run that held it has just removed it
  if (err == 0 && (::lstat(host.c_str(), &now) != 0 || !same_file(*st, now))) err = EAGAIN;
  if (err == 0 && !is_own_single_file(opened, host, st)) err = EACCES;  // as the run waited for left it
  if (err != 0) {
    ::close(opened);
    return err;
  }
  note_created(host);
  *fd = opened;
  return 0;
}

int sync_fd(int fd) {
  if (::fsync(fd) == 0) return 0;
  return errno == EINVAL ? 0 : errno;  // a file system without a disk to commit to
}

// A suffix that makes a name of its own beside the file it is to replace.
std::string fresh_suffix() {
  static std::mt19937 random{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix = "-";
  for (int i = 0; i < 6; ++i) suffix += kChars[random() % (sizeof kChars - 1)];
  return suffix;
}

constexpr int kNameAttempts = 16;
// Rounds of a claim whose file another run removed or replaced meanwhile.
constexpr int kClaimRounds = 64;

std::string name_part(const std::string& host) {
  size_t slash = host.rfind('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

// The permissions a new file takes over: those of the file it replaces, or a
// new file's.
mode_t replacement_mode(int fd, bool target_exists, const struct stat& target) {
  if (!target_exists) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }
  mode_t mode = target.st_mode & 07777;
  if (::fchown(fd, target.st_uid, target.st_gid) != 0) mode &= 0777;  // set-id bits only with the same group
  return mode;
}

}  // namespace

int PrivateFile::claim(std::string_view dos) {
  if (fd_ >= 0) return EBUSY;  // one claim an object
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  int fd = -1, err = EAGAIN;
  struct stat st {};
  for (int round = 0; round < kClaimRounds && err == EAGAIN; ++round) err = open_and_lock(host, &fd, &st);
  if (err != 0) return err == EAGAIN ? EACCES : err;
  // Only a file with bytes in it is cut: cutting an empty one would make some
  // file systems write the whole new contents out at close.  The open did
  // not wait (O_NONBLOCK); the file's reads and writes block again.
  if ((st.st_size > 0 && ::ftruncate(fd, 0) != 0) || ::fcntl(fd, F_SETFL, 0) != 0) {
    err = errno;
    ::close(fd);
    return err;
  }
  fd_ = fd;
  host_ = std::move(host);
  st_ = st;
  return 0;
}

PrivateFile::~PrivateFile() {
  if (fd_ >= 0) ::close(fd_);
}

int PrivateFile::open(int* fd) const {
  if (fd_ < 0) return EBADF;
  if (fault_refuses(FaultOp::kOpen)) return EACCES;
  return duplicate_file(fd_, fd);
}

bool PrivateFile::still_named() const {
  struct stat now;
  return fd_ >= 0 && ::lstat(host_.c_str(), &now) == 0 && same_file(st_, now);
}

int PrivateFile::keep() {
  if (!still_named()) return ENOENT;
  if (int err = sync_fd(fd_)) return err;
  return ::fchmod(fd_, 0400) == 0 ? 0 : errno;
}

int PrivateFile::remove() {
  if (!still_named()) return ENOENT;
  if (::unlink(host_.c_str()) != 0) return errno;
  note_removed(host_);
  // A run waiting for the lock now finds the name gone and makes its own.
  ::close(fd_);
  fd_ = -1;
  return 0;
}

int remove_leftover_file(std::string_view dos) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err;
  int fd;
  if (int err = open_no_follow(host, O_RDONLY, &fd)) return err;
  struct stat st, now;
  int err = 0;
  if (!is_own_single_file(fd, host, &st) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) err = EACCES;
  else if (::lstat(host.c_str(), &now) != 0 || !same_file(st, now)) err = EACCES;
  else if (::unlink(host.c_str()) != 0) err = errno;
  else note_removed(host);
  ::close(fd);
  return err;
}

int Replacement::begin(std::string_view dos) {
  abandon();
  if (fault_refuses(FaultOp::kCreate)) return EACCES;
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  if (int err = resolve_links(&host)) return err;
  folder_path_ = folder_of(host);
  target_name_ = name_part(host);
  if (target_name_.empty() || target_name_ == "." || target_name_ == "..") return EISDIR;
  folder_ = ::open(folder_path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return errno;
  int err = 0;
  target_exists_ = ::fstatat(folder_, target_name_.c_str(), &target_, AT_SYMLINK_NOFOLLOW) == 0;
  if (!target_exists_ && errno != ENOENT) err = errno;
  else if (target_exists_ && !S_ISREG(target_.st_mode)) err = EACCES;
  // DOS refuses to create over a read-only file, and a rename must not take
  // its name behind the user's back either.
  else if (target_exists_ && is_read_only(folder_, target_name_.c_str(), target_)) err = EACCES;
  else {
    in_place_ = target_exists_ && (target_.st_nlink > 1 || target_.st_uid != ::geteuid());
    err = open_fresh();
  }
  if (err != 0) close_all();
  return err;
}

// The file that receives the new contents: the target itself in place, else
// a new file of this user only beside it.
int Replacement::open_fresh() {
  if (in_place_) {
    fd_ = ::openat(folder_, target_name_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return errno == ELOOP ? EACCES : errno;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return errno;
    return same_file(st, target_) ? 0 : EAGAIN;  // replaced since it was looked at
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = target_name_ + fresh_suffix();
    fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd_ >= 0) {
      fresh_name_ = name;
      note_created(in_folder(name));
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int Replacement::reserve(uint64_t length) {
  if (!in_place_ || fd_ < 0) return 0;
  int err = reserve_space(fd_, length);
  if (err == 0 || err == ENOSPC || err == EDQUOT || err == EFBIG) return err;
  // No reservation here: at least the space the target grows by must be free.
  struct statvfs disk;
  struct stat st;
  if (::fstatvfs(fd_, &disk) != 0 || ::fstat(fd_, &st) != 0) return 0;  // nothing to tell by
  const uint64_t held = uint64_t(st.st_blocks) * 512;
  const uint64_t free = uint64_t(disk.f_bavail) * disk.f_frsize;
  return length <= held || length - held <= free ? 0 : ENOSPC;
}

int Replacement::commit() {
  if (fd_ < 0) return EBADF;
  int err = 0;
  if (in_place_) {
    off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd_, end) != 0) err = errno;
    if (err == 0) err = sync_fd(fd_);
    close_all();
    return err;
  }
  if (::fchmod(fd_, replacement_mode(fd_, target_exists_, target_)) != 0) err = errno;
  if (err == 0) err = sync_fd(fd_);
  if (err == 0 && ::renameat(folder_, fresh_name_.c_str(), folder_, target_name_.c_str()) != 0) err = errno;
  if (err != 0) {
    abandon();
    return err;
  }
  note_removed(in_folder(fresh_name_));
  note_created(in_folder(target_name_));
  sync_fd(folder_);  // the rename lasts once the folder is written
  fresh_name_.clear();
  close_all();
  return 0;
}

void Replacement::abandon() {
  if (!fresh_name_.empty() && folder_ >= 0 && ::unlinkat(folder_, fresh_name_.c_str(), 0) == 0)
    note_removed(in_folder(fresh_name_));
  fresh_name_.clear();
  close_all();
}

std::string Replacement::in_folder(const std::string& name) const {
  return folder_path_ == "/" ? "/" + name : folder_path_ + "/" + name;
}

void Replacement::close_all() {
  if (fd_ >= 0) ::close(fd_);
  if (folder_ >= 0) ::close(folder_);
  fd_ = folder_ = -1;
  in_place_ = false;
}

}  // namespace dosrt::host
