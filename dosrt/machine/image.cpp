// The persistent machine: its lock, loading and atomic commit.
#include "dosrt/machine/image.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dosrt/base/fatal.h"
#include "dosrt/base/memory.h"
#include "dosrt/machine/device_state.h"
#include "dosrt/machine/image_folder.h"
#include "dosrt/machine/image_format.h"
#include "dosrt/machine/machine_change.h"

namespace dosrt::machine {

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
  // Opened without waiting, so that a FIFO planted at the name cannot hold the run.
  int fd = open(lock_path.c_str(), access | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) base::fatal("cannot open the machine lock " + lock_path + ": " + error_text());
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    base::fatal("cannot use the machine lock " + lock_path + ": it is not a regular file");
  int op = lock == ImageLock::kExclusive ? LOCK_EX : LOCK_SH;
  if (flock(fd, op | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) base::fatal("cannot lock the machine " + path + ": " + error_text());
    std::fprintf(stderr, "dosrt: waiting for the machine %s, in use by another run\n", path.c_str());
    while (flock(fd, op) != 0)
      if (errno != EINTR) base::fatal("cannot lock the machine " + path + ": " + error_text());
  }
  held = Held{fd, lock == ImageLock::kExclusive, path};
}

// Moves all n bytes at file offset `at` with pread or pwrite, going on after
// signals; false on an error or an early end.
template <typename Io, typename Bytes>
bool transfer_all(Io io, int fd, Bytes* p, size_t n, off_t at) {
  while (n > 0) {
    ssize_t done = io(fd, p, n, at);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    p += done;
    n -= size_t(done);
    at += done;
  }
  return true;
}

bool read_at(int fd, uint8_t* to, size_t n, off_t at) { return transfer_all(::pread, fd, to, n, at); }
bool write_at(int fd, const void* from, size_t n, off_t at) {
  return transfer_all(::pwrite, fd, static_cast<const uint8_t*>(from), n, at);
}

// Where guest memory address a lies in the image file.
off_t file_offset(uint32_t a) { return off_t(image_format::kHeaderSize) + a; }

[[noreturn]] void damaged(const std::string& path, const std::string& why) {
  base::fatal("the machine image " + path + " is damaged: " + why +
              "; it was left as it is (remove it or run 'dosrt boot' for a fresh machine)");
}

// Reads the image's memory from fd into memory(), which is all zero, and
// remembers it as the machine the run found.  The image is written sparse,
// so the holes are skipped, and a page that is all zero is left untouched:
// neither costs anything.
bool read_memory(int fd) {
  static uint8_t chunk[64 * 1024];
  for (uint32_t at = 0; at < base::kMemorySize;) {
    const off_t data = lseek(fd, file_offset(at), SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // nothing but holes to the end
    if (data >= file_offset(at) + off_t(sizeof chunk)) {
      at = uint32_t(data - file_offset(0)) / kPageSize * kPageSize;
      continue;
    }
    const size_t n = std::min<size_t>(sizeof chunk, base::kMemorySize - at);
    errno = 0;
    if (!read_at(fd, chunk, n, file_offset(at))) return false;
    for (uint32_t page = 0; page < n; page += kPageSize) {
      if (all_zero(chunk + page, kPageSize)) continue;
      std::memcpy(base::memory().raw() + at + page, chunk + page, kPageSize);
      found_page((at + page) / kPageSize, chunk + page);
    }
    at += uint32_t(n);
  }
  return true;
}

// Writes the header and memory() to fd, leaving holes where whole pages are
// zero (most of a machine is free memory).
bool write_image(int fd) {
  const std::string header = image_format::header();
  if (!write_at(fd, header.data(), header.size(), 0)) return false;
  const uint8_t* bytes = base::memory().raw();
  for (uint32_t at = 0; at < base::kMemorySize;) {
    if (all_zero(bytes + at, kPageSize)) {
      at += kPageSize;
      continue;
    }
    uint32_t end = at + kPageSize;
    while (end < base::kMemorySize && !all_zero(bytes + end, kPageSize)) end += kPageSize;
    if (!write_at(fd, bytes + at, end - at, file_offset(at))) return false;
    at = end;
  }
  return ftruncate(fd, off_t(image_format::kFileSize)) == 0;
}

// Reads the image at path into memory(); false when there is none.
bool read_image(const std::string& path) {
  // Opened without waiting: a FIFO at the name is refused below, never waited for.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    base::fatal("cannot read the machine image " + path + ": " + error_text());
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) base::fatal("cannot read the machine image " + path + ": " + error_text());
  if (!S_ISREG(st.st_mode)) damaged(path, "not a regular file");
  if (size_t(st.st_size) != image_format::kFileSize) damaged(path, "wrong size");
  uint8_t header[image_format::kHeaderSize];
  errno = 0;
  base::memory().clear();
  begin_found_machine();
  if (!read_at(fd, header, sizeof header, 0) || !read_memory(fd))
    base::fatal("cannot read the machine image " + path + ": " + (errno ? error_text() : "file ends early"));
  std::string fault = image_format::header_fault(header);
  if (fault.empty()) fault = image_format::machine_fault();
  if (!fault.empty()) damaged(path, fault);
  close(fd);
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
  // A stop before the commit leaves the image file untouched.
  if (lock == ImageLock::kExclusive)
    base::set_fatal_aftermath("the machine image was left as it was before this run: nothing the run did was kept");
  if (lock_persistent_machine(lock) && read_image(held.path)) return;
  boot_machine();
  found_fresh_machine();
}

void commit_persistent_machine() {
  base::set_fatal_aftermath(nullptr);  // the stops below say what they keep
  if (held.fd < 0 || !held.exclusive) base::fatal("the machine is committed without its exclusive lock");
  save_device_state();
  std::string fault = image_format::machine_fault();
  if (!fault.empty()) base::fatal("the machine was not saved: " + fault);
  // A run that changed nothing leaves the image file as it is.
  if (!machine_changed()) return;
  const std::string& path = held.path;
  // Only the holder of the exclusive lock writes this name, so a leftover from
  // a run that died mid-commit can be replaced.
  std::string fresh = path + ".new";
  unlink(fresh.c_str());
  int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) base::fatal("cannot save the machine image " + path + ": " + error_text());
  bool ok = fchmod(fd, 0600) == 0 && write_image(fd) && fsync(fd) == 0;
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
    base::fatal("cannot save the machine image " + path + ": " + why + "; the previous image is kept");
  }
  sync_folder(folder_of(path));
}

bool persistent_machine_held_exclusively() { return held.fd >= 0 && held.exclusive; }

void release_persistent_machine() {
  forget_found_machine();
  if (held.fd >= 0) close(held.fd);
  held = Held{};
}

}  // namespace dosrt::machine
