// Copies of a known length in large blocks, with progress marks at the byte
// counts a byte-by-byte copy prints them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/dos/files.h"

// mark is printed after each written byte whose number, counted from 0, is a
// multiple of every.
struct ProgressMarks {
  char mark;
  uint32_t every;
};

// Where copied bytes go: write returns how many of the n bytes it stored.
struct ByteSink {
  size_t (*write)(void* target, const void* data, size_t n);
  void* target;
};
ByteSink stream_sink(dosrt::dos::File* out);
ByteSink handle_sink(uint16_t* handle);

enum CopyEnd { kCopyDone, kCopyReadShort, kCopyWriteFailed };
struct CopyOutcome {
  CopyEnd end;
  int64_t copied;  // bytes read and written whole
};

// Copies n bytes from in to sink; marks may be null.  Stops at the first short
// read or short write.
CopyOutcome copy_bytes(dosrt::dos::File* in, int64_t n, ByteSink sink, const ProgressMarks* marks);

// Prints the marks of the bytes numbered from .. to - 1.
void print_marks(const ProgressMarks* marks, int64_t from, int64_t to);
