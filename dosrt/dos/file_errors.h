// Host failures (errno values) as the DOS error codes of each file service.
#pragma once
#include "dosrt/dos/errors.h"

namespace dosrt::dos {

// kFolder: making or removing a folder, where a missing name is a missing
// path and the current folder may not go.
enum class FileOp { kOpen, kCreate, kRead, kWrite, kSeek, kRemove, kRename, kFind, kFolder };

Error error_from_errno(int err, FileOp op);

}  // namespace dosrt::dos
