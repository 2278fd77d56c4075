#include "dosrt/dos/file_errors.h"

#include <cerrno>

#include "dosrt/dos/failure_reason.h"
#include "dosrt/host/host_files.h"

namespace dosrt::dos {

namespace {

Error dos_error_of(int err, FileOp op) {
  switch (err) {
    case 0: return kOk;
    case ENODEV: return kInvalidDrive;
    case ENOENT: return op == FileOp::kCreate || op == FileOp::kFolder ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EILSEQ:
      return op == FileOp::kCreate || op == FileOp::kFind || op == FileOp::kFolder ? kPathNotFound : kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case ENOTEMPTY:
    case host::kNotRegularFile: return kAccessDenied;
    case EBUSY: return op == FileOp::kFolder ? kCurrentDirectory : kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kHandleDiskFull;
    case EBADF: return kInvalidHandle;
    case EXDEV: return kNotSameDevice;
    case EINVAL: return op == FileOp::kSeek ? kInvalidFunction : kGeneralFailure;
    default: break;
  }
  if (op == FileOp::kRead) return kReadFault;
  if (op == FileOp::kWrite) return kWriteFault;
  return kGeneralFailure;
}

}  // namespace

Error error_from_errno(int err, FileOp op) {
  const Error e = dos_error_of(err, op);
  if (e != kOk) keep_host_failure({err, e, op});
  return e;
}

}  // namespace dosrt::dos
