#include "dosrt/dos/failure_reason.h"

#include <cerrno>
#include <cstring>

#include "dosrt/dos/console.h"
#include "dosrt/host/host_files.h"

namespace dosrt::dos {

namespace {

HostFailure g_last;

const char* dos_error_words(Error e) {
  switch (e) {
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "access denied";
    case kInvalidHandle: return "invalid handle";
    case kInsufficientMemory: return "not enough memory";
    case kInvalidAccess: return "invalid access mode";
    case kInvalidDrive: return "no such drive";
    case kNotSameDevice: return "not the same device";
    case kWriteFault: return "write fault";
    case kReadFault: return "read fault";
    case kHandleDiskFull: return "the disk is full";
    case kFileExists: return "the file exists";
    default: return "general failure";
  }
}

}  // namespace

void keep_host_failure(const HostFailure& failure) { g_last = failure; }

void forget_host_failure() { g_last = HostFailure{}; }

HostFailure last_host_failure() { return g_last; }

std::string failure_reason(const HostFailure& failure) {
  if (failure.host_errno == 0) return dos_error_words(failure.dos);
  if (failure.host_errno == host::kNotRegularFile) return "not a regular file (a FIFO, a socket or a device)";
  std::string text = std::strerror(failure.host_errno);
  const bool no_folder = failure.host_errno == ENOENT || failure.host_errno == ENOTDIR;
  if (no_folder && failure.op == FileOp::kCreate) return "its folder does not exist";
  return text;
}

void note_failure(const char* program, const char* name) {
  if (g_last.dos == kOk) return;
  const std::string line = std::string(program) + ": " + name + ": " + failure_reason(g_last) + "\n";
  console_write(2, line.data(), line.size());
}

}  // namespace dosrt::dos
