// File attributes (function 43h) on the host's permissions.
#include "dosrt/dos/devices.h"
#include "dosrt/dos/file_errors.h"
#include "dosrt/dos/handles.h"
#include "dosrt/host/attributes.h"

namespace dosrt::dos {

namespace {

// A device has no attributes.
Error refuse_device_attributes(const char* path) {
  Error e = refuse_device(path);
  return e == kAccessDenied ? kFileNotFound : e;
}

}  // namespace

Error get_attributes(const char* path, uint16_t* attributes) {
  if (Error e = refuse_device_attributes(path)) return e;
  bool folder = false, read_only = false;
  if (int err = host::path_attributes(path, &folder, &read_only)) return error_from_errno(err, FileOp::kOpen);
  *attributes = folder ? uint16_t(kDirectory) : uint16_t(kArchive | (read_only ? kReadOnly : 0));
  return kOk;
}

Error set_attributes(const char* path, uint16_t attributes) {
  if (Error e = refuse_device_attributes(path)) return e;
  if (attributes & (kVolume | kDirectory)) return kAccessDenied;
  int err = host::set_read_only(path, (attributes & kReadOnly) != 0);
  return err ? error_from_errno(err, FileOp::kOpen) : kOk;
}

}  // namespace dosrt::dos
