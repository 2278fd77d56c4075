// Fault injection for tests (DOSRT_FAULT): makes chosen opens, creates and
// writes of the file layer fail the way a refused open or a full disk would.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dosrt::host {

enum class FaultOp { kOpen, kCreate, kWrite };

// Reads DOSRT_FAULT ("open:<n>", "create:<n>", "write:<n>",
// "write-after:<bytes>", comma-separated) and starts counting afresh.  A
// malformed setting ends the run with status 255.
void load_faults();

// Counts one open or create; true when this one is to be refused.
bool fault_refuses(FaultOp op);

// Counts one file write of n bytes and tells in *taken how many of them the
// disk takes; true when the write is to fail: this one was chosen (even a
// write of no bytes), or the disk is full.
bool fault_fails_write(size_t n, size_t* taken);

// Whether a reservation of n more bytes of disk is to be refused: ENOSPC
// when the disk of write-after has less left, EOPNOTSUPP when a chosen write
// is still to come (a failure no reservation can foresee, so it is refused
// as by a file system that cannot reserve), else 0.  Counts nothing.
int fault_refuses_reserve(uint64_t n);

// True when DOSRT_FAULT names any fault.  Operations that would otherwise
// bypass the counted calls (a copy inside the kernel) then take them.
bool faults_set();

}  // namespace dosrt::host
