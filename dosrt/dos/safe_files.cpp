#include "dosrt/dos/safe_files.h"

#include <unistd.h>

#include <cerrno>

#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/file_errors.h"
#include "dosrt/dos/handles.h"
#include "dosrt/host/change_lock.h"

namespace dosrt::dos {

Error claim_private(const char* path) {
  forget_host_failure();
  return error_from_errno(host::claim_private_file(path), FileOp::kCreate);
}

bool is_claimed(const char* path) { return host::is_claimed_file(path); }

Error keep_claimed(const char* path) { return error_from_errno(host::keep_claimed_file(path), FileOp::kWrite); }

Error remove_claimed(const char* path) { return error_from_errno(host::remove_claimed_file(path), FileOp::kRemove); }

Error remove_leftover(const char* path) { return error_from_errno(host::remove_leftover_file(path), FileOp::kRemove); }

void lock_for_change(const char* path) { host::lock_for_change(path); }

Error Replacement::begin(const char* path) {
  abandon();
  forget_host_failure();
  if (int err = host_.begin(path)) return error_from_errno(err, FileOp::kCreate);
  // The handle has a descriptor of its own; the replacement keeps the first
  // for the commit.
  int fd = ::dup(host_.fd());
  if (fd < 0) {
    host_.abandon();
    return error_from_errno(errno, FileOp::kCreate);
  }
  if (Error e = adopt_host_file(fd, kWrite, &handle_)) {
    host_.abandon();
    return e;
  }
  open_ = true;
  return kOk;
}

Error Replacement::reserve(uint64_t length) { return error_from_errno(host_.reserve(length), FileOp::kWrite); }

Error Replacement::close_handle() {
  if (!open_) return kOk;
  open_ = false;
  return close(handle_);
}

Error Replacement::commit() {
  if (Error e = close_handle()) {
    host_.abandon();
    return e;
  }
  return error_from_errno(host_.commit(), FileOp::kWrite);
}

void Replacement::abandon() {
  close_handle();
  host_.abandon();
}

}  // namespace dosrt::dos
