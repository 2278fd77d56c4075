#include "dosrt/dos/extended_error.h"

namespace dosrt::dos {

namespace {

enum Class : uint8_t {
  kOutOfResource = 0x01,
  kAuthorization = 0x03,
  kHardware = 0x05,
  kApplication = 0x07,
  kNotFound = 0x08,
  kBadFormat = 0x09,
  kMedia = 0x0B,
  kAlreadyExists = 0x0C,
  kUnknown = 0x0D,
};
enum Action : uint8_t { kReenter = 0x03, kAbort = 0x04, kImmediateAbort = 0x05, kAfterIntervention = 0x07 };
enum Locus : uint8_t { kLocusUnknown = 0x01, kBlockDevice = 0x02, kMemory = 0x05 };

struct Row {
  Error code;
  uint8_t error_class, action, locus;
};

constexpr Row kRows[] = {
    {kInvalidFunction, kApplication, kAbort, kLocusUnknown},
    {kFileNotFound, kNotFound, kReenter, kBlockDevice},
    {kPathNotFound, kNotFound, kReenter, kBlockDevice},
    {kTooManyOpenFiles, kOutOfResource, kAbort, kLocusUnknown},
    {kAccessDenied, kAuthorization, kReenter, kBlockDevice},
    {kInvalidHandle, kApplication, kAbort, kLocusUnknown},
    {kMcbDestroyed, kApplication, kImmediateAbort, kMemory},
    {kInsufficientMemory, kOutOfResource, kAbort, kMemory},
    {kInvalidBlock, kApplication, kAbort, kMemory},
    {kInvalidAccess, kApplication, kAbort, kLocusUnknown},
    {kInvalidData, kBadFormat, kAbort, kLocusUnknown},
    {kInvalidDrive, kNotFound, kReenter, kBlockDevice},
    {kCurrentDirectory, kAuthorization, kReenter, kBlockDevice},
    {kNotSameDevice, kUnknown, kReenter, kBlockDevice},
    {kNoMoreFiles, kNotFound, kReenter, kBlockDevice},
    {kWriteFault, kMedia, kAfterIntervention, kBlockDevice},
    {kReadFault, kMedia, kAfterIntervention, kBlockDevice},
    {kGeneralFailure, kUnknown, kAbort, kBlockDevice},
    {kHandleDiskFull, kOutOfResource, kAbort, kBlockDevice},
    {kFileExists, kAlreadyExists, kReenter, kBlockDevice},
};

ExtendedError g_last;

}  // namespace

ExtendedError describe_error(Error e) {
  for (const Row& row : kRows)
    if (row.code == e) return {e, row.error_class, row.action, row.locus};
  return {e, kUnknown, kAbort, kLocusUnknown};
}

void record_error(Error e) { g_last = describe_error(e); }

ExtendedError last_error() { return g_last; }

void reset_last_error() { g_last = {}; }

}  // namespace dosrt::dos
