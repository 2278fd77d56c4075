#include "dosrt/dos/safe_files.h"

#include <unistd.h>

#include <cerrno>

#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/file_errors.h"
#include "dosrt/dos/handles.h"
#include "dosrt/host/change_lock.h"

namespace dosrt::dos {

Error PrivateFile::claim(const char* path) {
  forget_host_failure();
  if (Error e = error_from_errno(host_.claim(path), FileOp::kCreate)) return e;
  kept_ = false;
  return kOk;
}

namespace {

// A handle of its own on the claimed file, at the file's start.
Error open_claimed(const host::PrivateFile& file, uint8_t access, uint16_t* handle) {
  forget_host_failure();
  int fd;
  if (Error e = error_from_errno(file.open(&fd), FileOp::kOpen)) return e;
  if (Error e = adopt_host_file(fd, access, handle)) return e;
  int64_t at;
  if (Error e = seek(*handle, 0, kSeekSet, &at)) {
    close(*handle);
    return e;
  }
  return kOk;
}

}  // namespace

File* PrivateFile::open_stream() {
  uint16_t handle;
  if (open_claimed(host_, kReadWrite, &handle) == kOk) stream_ = file_adopt(handle, "r+b");
  if (stream_ == nullptr) host_.remove();
  return stream_;
}

int PrivateFile::close_stream() {
  if (stream_ == nullptr) return 0;
  bool failed = file_flush(stream_) != 0 || file_error(stream_) != 0;
  failed = file_close(stream_) != 0 || failed;
  stream_ = nullptr;
  return failed ? -1 : 0;
}

Error PrivateFile::open_for_reading(uint16_t* handle) { return open_claimed(host_, kRead, handle); }

Error PrivateFile::protect() {
  if (Error e = error_from_errno(host_.keep(), FileOp::kWrite)) return e;
  kept_ = true;
  return kOk;
}

Error PrivateFile::remove() { return error_from_errno(host_.remove(), FileOp::kRemove); }

void PrivateFile::discard() {
  close_stream();
  if (!kept_ && host_.claimed()) host_.remove();
}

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
