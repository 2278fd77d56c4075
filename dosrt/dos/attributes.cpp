// File attributes (function 43h): read-only on the host's permissions, the
// others where the host keeps them (host/attributes.h).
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
  host::HostAttributes held;
  if (int err = host::path_attributes(path, &held)) return error_from_errno(err, FileOp::kOpen);
  *attributes = uint16_t(held.kept | (held.folder ? kDirectory : 0) | (held.read_only ? kReadOnly : 0));
  return kOk;
}

Error set_attributes(const char* path, uint16_t attributes) {
  if (Error e = refuse_device_attributes(path)) return e;
  if (attributes & (kVolume | kDirectory)) return kAccessDenied;
  int err = host::set_path_attributes(path, (attributes & kReadOnly) != 0, uint8_t(attributes & host::kKeptBits));
  return err ? error_from_errno(err, FileOp::kOpen) : kOk;
}

}  // namespace dosrt::dos
