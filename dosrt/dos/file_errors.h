// Host failures (errno values) as the DOS error codes of each file service.
#pragma once
#include "dosrt/dos/errors.h"

namespace dosrt::dos {

enum class FileOp { kOpen, kCreate, kRead, kWrite, kSeek, kRemove, kRename, kFind };

Error error_from_errno(int err, FileOp op);

}  // namespace dosrt::dos
