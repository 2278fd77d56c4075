#include "dosrt/dos/no_follow.h"

#include <cerrno>

#include "dosrt/dos/devices.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/file_errors.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/no_follow.h"

namespace dosrt::dos {

Error create_no_follow(const char* path, uint16_t* handle) {
  forget_host_failure();
  if (Error e = refuse_device(path)) return e;
  int fd;
  if (int err = host::create_file_no_follow(path, &fd)) return error_from_errno(err, FileOp::kCreate);
  return adopt_host_file(fd, kWrite, handle);
}

File* file_create_no_follow(const char* path, const char* mode) {
  uint16_t handle;
  return create_no_follow(path, &handle) == kOk ? file_adopt(handle, mode) : nullptr;
}

Error create_new_no_follow(const char* path, uint16_t* handle) {
  forget_host_failure();
  if (Error e = refuse_device(path)) return e;
  int fd;
  int err = host::create_new_file(path, &fd);
  if (err == EEXIST) return kFileExists;
  if (err != 0) return error_from_errno(err, FileOp::kCreate);
  return adopt_host_file(fd, kWrite, handle);
}

Error create_work(const char* path, uint16_t* handle) {
  forget_host_failure();
  if (Error e = refuse_device(path)) return e;
  int fd;
  if (int err = host::create_work_file(path, &fd)) return error_from_errno(err, FileOp::kCreate);
  return adopt_host_file(fd, kWrite, handle);
}

bool same_file(const char* a, const char* b) {
  return refuse_device(a) == kOk && refuse_device(b) == kOk && host::same_host_file(a, b);
}

Error set_file_length(const char* path, int64_t length) {
  if (Error e = refuse_device(path)) return e;
  int err = host::set_length(path, length);
  return err ? error_from_errno(err, FileOp::kWrite) : kOk;
}

}  // namespace dosrt::dos
