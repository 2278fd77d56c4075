// DOS error codes, as interrupt 21h reports them in AX with carry set.
#pragma once
#include <cstdint>

namespace dosrt::dos {

enum Error : uint16_t {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kMcbDestroyed = 7,
  kInsufficientMemory = 8,
  kInvalidBlock = 9,
  kInvalidAccess = 12,
  kInvalidData = 13,
  kInvalidDrive = 15,
  kCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kHandleDiskFull = 39,
  kFileExists = 80,
};

}  // namespace dosrt::dos
