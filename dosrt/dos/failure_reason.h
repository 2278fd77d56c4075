// Why the last file service failed: the host's error (an errno value) kept
// next to the DOS error it became, for the note a program prints under its
// own failure message.  Every host error that becomes a DOS error is kept;
// an open or a create starts afresh, so a failure it reports is its own.
#pragma once
#include <string>

#include "dosrt/dos/errors.h"
#include "dosrt/dos/file_errors.h"

namespace dosrt::dos {

struct HostFailure {
  int host_errno = 0;  // 0 when the DOS layer refused the call itself
  Error dos = kOk;     // kOk when nothing failed since the last forget
  FileOp op = FileOp::kOpen;
};

void keep_host_failure(const HostFailure& failure);
void forget_host_failure();
HostFailure last_host_failure();

// The reason in words: the host's text for its error ("its folder does not
// exist" for a create whose folder is missing or no folder, "not a regular
// file ..." for a FIFO, socket or device node), else the DOS error's.
std::string failure_reason(const HostFailure& failure);

// Writes "<program>: <name>: <reason>" on standard error for the last
// failure kept; nothing when none was.
void note_failure(const char* program, const char* name);

}  // namespace dosrt::dos
