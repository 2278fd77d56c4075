// Copying file data between two open host files, inside the kernel where it can.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "dosrt/host/faults.h"
#include "dosrt/host/host_files.h"

namespace dosrt::host {

namespace {

// The largest piece asked of the kernel in one call.
constexpr uint64_t kKernelPiece = 1u << 30;
// How often a copy that is to reach the disk starts writing out what it has.
constexpr uint64_t kWriteOutStep = 64u << 20;

// Starts the disk writes of a destination that is to be written through to
// the disk, every kWriteOutStep bytes, so that the final flush finds little
// left to do.
struct WriteOut {
  int fd;
  bool on;
  uint64_t since = 0;
  void wrote(uint64_t n) {
    if (!on || (since += n) < kWriteOutStep) return;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: a failure shows at the flush
    since = 0;
  }
};

// Errors that only mean this pair of files cannot be copied inside the kernel
// (other file systems, an old kernel, special files): the buffer serves then.
bool kernel_declines(int err) {
  return err == EXDEV || err == ENOSYS || err == EINVAL || err == EOPNOTSUPP || err == EBADF || err == ETXTBSY;
}

// Copies through copy_file_range until n bytes are moved, in ends, or the
// kernel declines (*declined, with nothing of this call lost).
int copy_in_kernel(int in, int out, uint64_t n, WriteOut* write_out, uint64_t* moved, bool* declined) {
  *declined = false;
  uint64_t piece = write_out->on ? kWriteOutStep : kKernelPiece;
  while (*moved < n) {
    uint64_t left = n - *moved;
    ssize_t r = ::copy_file_range(in, nullptr, out, nullptr, size_t(left < piece ? left : piece), 0);
    if (r > 0) {
      *moved += uint64_t(r);
      write_out->wrote(uint64_t(r));
      continue;
    }
    if (r == 0) return 0;
    if (errno == EINTR) continue;
    *declined = kernel_declines(errno);
    return *declined ? 0 : errno;
  }
  return 0;
}

int copy_through_buffer(int in, int out, uint64_t n, void* buffer, size_t size, WriteOut* write_out, uint64_t* moved,
                        bool* write_failed) {
  while (*moved < n) {
    uint64_t left = n - *moved;
    size_t want = left < size ? size_t(left) : size;
    size_t got = 0, put = 0;
    if (int err = read_file(in, buffer, want, &got)) return err;
    if (got > 0) {
      int err = write_file(out, buffer, got, &put);
      *moved += put;
      write_out->wrote(put);
      if (err != 0) {
        *write_failed = true;
        return err;
      }
    }
    if (got < want) break;
  }
  return 0;
}

}  // namespace

int copy_file_data(int in, int out, uint64_t n, void* buffer, size_t size, bool to_disk, uint64_t* moved,
                   bool* write_failed) {
  *moved = 0;
  *write_failed = false;
  WriteOut write_out{out, to_disk};
  if (!faults_set()) {
    bool declined;
    int err = copy_in_kernel(in, out, n, &write_out, moved, &declined);
    if (!declined) {
      // The kernel does not say which side failed: an I/O error is taken as
      // the reader's, anything else (a full disk, a quota) as the writer's.
      *write_failed = err != 0 && err != EIO;
      return err;
    }
  }
  if (buffer == nullptr || size == 0) return EINVAL;
  return copy_through_buffer(in, out, n, buffer, size, &write_out, moved, write_failed);
}

}  // namespace dosrt::host
