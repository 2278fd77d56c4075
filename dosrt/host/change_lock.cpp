#include "dosrt/host/change_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dosrt/host/console_out.h"
#include "dosrt/host/locked_open.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

struct Held {
  dev_t dev;
  ino_t ino;
  int fd;  // holds the lock
};

std::vector<Held>& held() {
  static std::vector<Held> all;
  return all;
}

bool is_held(const struct stat& st) {
  for (const Held& h : held())
    if (h.dev == st.st_dev && h.ino == st.st_ino) return true;
  return false;
}

void hold(int fd) {
  struct stat st;
  if (::fstat(fd, &st) == 0)
    held().push_back({st.st_dev, st.st_ino, fd});
  else
    ::close(fd);
}

// Rounds of a lock whose file was replaced or removed while this run waited.
constexpr int kRounds = 64;

// What the name stands for now: the host path of the file its links lead
// to, and that file's status (ENOENT when there is none).
int current_file(std::string_view dos, std::string* host, struct stat* st) {
  if (int err = map_new(dos, host)) return err;
  if (int err = resolve_links(host)) return err;
  return ::lstat(host->c_str(), st) == 0 ? 0 : errno;
}

// Opens a regular file for its lock: for writing where this user may, since
// file systems that build the lock from record locks (NFS) want that, else
// for reading.
int open_for_lock(const std::string& host, int* fd) {
  if (open_no_follow(host, O_RDWR, fd) == 0) return 0;
  return open_no_follow(host, O_RDONLY, fd);
}

void cannot_lock(const std::string& host, int err) {
  diagnostic("cannot lock " + host + " against other runs (" + std::strerror(err) + "); going on without");
}

// Locks the folder a file is to be made in.  -1 when it cannot be locked.
int lock_folder(const std::string& host) {
  int fd = ::open(folder_of(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int err = fd < 0 ? errno : lock_waiting(fd, "the file " + host);
  if (err == 0) return fd;
  if (fd >= 0) ::close(fd);
  if (err != ENOENT && err != EACCES) cannot_lock(host, err);
  return -1;
}

enum class Step { kDone, kAgain };

// Locks the regular file at host (status st), then checks that the name
// still stands for it.
Step lock_file(std::string_view dos, const std::string& host, const struct stat& st) {
  int fd;
  if (int err = open_for_lock(host, &fd)) return err == ENOENT ? Step::kAgain : Step::kDone;
  struct stat locked, now;
  std::string now_host;
  int err = ::fstat(fd, &locked) != 0 ? errno : 0;
  if (err == 0 && (locked.st_dev != st.st_dev || locked.st_ino != st.st_ino)) err = EAGAIN;
  if (err == 0) err = lock_waiting(fd, "the file " + host);
  if (err == 0 &&
      (current_file(dos, &now_host, &now) != 0 || now.st_dev != locked.st_dev || now.st_ino != locked.st_ino))
    err = EAGAIN;  // replaced or removed while this run waited
  if (err == 0) {
    hold(fd);
    return Step::kDone;
  }
  ::close(fd);
  if (err == EAGAIN) return Step::kAgain;
  cannot_lock(host, err);
  return Step::kDone;
}

}  // namespace

void lock_for_change(std::string_view dos) {
  int folder = -1;  // held while no file stands at the name
  for (int round = 0; round < kRounds; ++round) {
    std::string host;
    struct stat st;
    int err = current_file(dos, &host, &st);
    if (host.empty()) break;  // no host name at all: the program reports it
    if (err == ENOENT && folder < 0) {
      folder = lock_folder(host);
      if (folder < 0) return;
      continue;  // made meanwhile?
    }
    if (err == ENOENT) {
      hold(folder);
      return;
    }
    // Anything else (a folder, a FIFO, a name that cannot be looked at) is
    // reported by the program when it opens the name.
    if (err != 0 || !S_ISREG(st.st_mode) || is_held(st)) break;
    if (lock_file(dos, host, st) == Step::kDone) break;
  }
  if (folder >= 0) ::close(folder);
}

void release_change_locks() {
  for (const Held& h : held()) ::close(h.fd);
  held().clear();
}

}  // namespace dosrt::host
