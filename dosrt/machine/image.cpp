// The persistent machine: its lock, loading and atomic commit.
#include "dosrt/machine/image.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dosrt/machine/fatal.h"
#include "dosrt/machine/image_folder.h"
#include "dosrt/machine/image_format.h"
#include "dosrt/machine/memory.h"

namespace dosrt {

namespace {

struct Held {
  int fd = -1;
  bool exclusive = false;
  std::string path;
};
Held held;

std::string error_text() { return std::strerror(errno); }

// Takes the lock on "<image>.lock", waiting while another run holds it.  The
// lock lives in a file of its own, since a commit replaces the image file.
void take_lock(const std::string& path, ImageLock lock) {
  std::string lock_path = path + ".lock";
  // A reader needs no write access to the lock file, only to see it.
  int access = lock == ImageLock::kExclusive ? O_RDWR : O_RDONLY;
  int fd = open(lock_path.c_str(), access | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) fatal("cannot open the machine lock " + lock_path + ": " + error_text());
  int op = lock == ImageLock::kExclusive ? LOCK_EX : LOCK_SH;
  if (flock(fd, op | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) fatal("cannot lock the machine " + path + ": " + error_text());
    std::fprintf(stderr, "dosrt: waiting for the machine %s, in use by another run\n", path.c_str());
    while (flock(fd, op) != 0)
      if (errno != EINTR) fatal("cannot lock the machine " + path + ": " + error_text());
  }
  held = Held{fd, lock == ImageLock::kExclusive, path};
}

// Moves all n bytes with read or write, going on after signals; false on
// an error or an early end.
template <typename Io, typename Bytes>
bool transfer_all(Io io, int fd, Bytes* p, size_t n) {
  while (n > 0) {
    ssize_t done = io(fd, p, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    p += done;
    n -= size_t(done);
  }
  return true;
}

bool read_all(int fd, uint8_t* to, size_t n) { return transfer_all(::read, fd, to, n); }
bool write_all(int fd, const void* from, size_t n) {
  return transfer_all(::write, fd, static_cast<const uint8_t*>(from), n);
}

[[noreturn]] void damaged(const std::string& path, const std::string& why) {
  fatal("the machine image " + path + " is damaged: " + why +
        "; it was left as it is (remove it or run 'dosrt boot' for a fresh machine)");
}

// Reads the image at path into memory(); false when there is none.
bool read_image(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    fatal("cannot read the machine image " + path + ": " + error_text());
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) fatal("cannot read the machine image " + path + ": " + error_text());
  if (!S_ISREG(st.st_mode)) damaged(path, "not a regular file");
  if (size_t(st.st_size) != image_format::kFileSize) damaged(path, "wrong size");
  uint8_t header[image_format::kHeaderSize];
  errno = 0;
  if (!read_all(fd, header, sizeof header) || !read_all(fd, memory().raw(), kMemorySize))
    fatal("cannot read the machine image " + path + ": " + (errno ? error_text() : "file ends early"));
  close(fd);
  std::string fault = image_format::header_fault(header);
  if (fault.empty()) fault = image_format::machine_fault();
  if (!fault.empty()) damaged(path, fault);
  return true;
}

void sync_folder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool lock_persistent_machine(ImageLock lock) {
  release_persistent_machine();
  std::string path = persistent_machine_path();
  // A reader of a folder that does not exist needs no lock: nothing was kept there.
  if (!prepare_image_folder(path, lock == ImageLock::kExclusive)) return false;
  take_lock(path, lock);
  return true;
}

void load_persistent_machine(ImageLock lock) {
  if (!lock_persistent_machine(lock) || !read_image(held.path)) boot_machine();
}

void commit_persistent_machine() {
  if (held.fd < 0 || !held.exclusive) fatal("the machine is committed without its exclusive lock");
  std::string fault = image_format::machine_fault();
  if (!fault.empty()) fatal("the machine was not saved: " + fault);
  const std::string& path = held.path;
  // Only the holder of the exclusive lock writes this name, so a leftover from
  // a run that died mid-commit can be replaced.
  std::string fresh = path + ".new";
  unlink(fresh.c_str());
  int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) fatal("cannot save the machine image " + path + ": " + error_text());
  std::string header = image_format::header();
  bool ok = fchmod(fd, 0600) == 0 && write_all(fd, header.data(), header.size()) &&
            write_all(fd, memory().raw(), kMemorySize) && fsync(fd) == 0;
  std::string why = ok ? "" : error_text();
  if (close(fd) != 0 && ok) {
    ok = false;
    why = error_text();
  }
  if (ok && rename(fresh.c_str(), path.c_str()) != 0) {
    ok = false;
    why = error_text();
  }
  if (!ok) {
    unlink(fresh.c_str());
    fatal("cannot save the machine image " + path + ": " + why + "; the previous image is kept");
  }
  sync_folder(folder_of(path));
}

bool persistent_machine_held_exclusively() { return held.fd >= 0 && held.exclusive; }

void release_persistent_machine() {
  if (held.fd >= 0) close(held.fd);
  held = Held{};
}

}  // namespace dosrt
