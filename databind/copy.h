// Copies of a known length in large blocks, with progress marks at the byte
// counts a byte-by-byte copy prints them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/record_stream.h"
#include "dosrt/dos/streams.h"

namespace databind {

// mark is shown after each written byte whose number, counted from 0, is a
// multiple of every; show puts count marks out (the caller's messages: the
// copy itself prints nothing).
struct ProgressMarks {
  char mark;
  uint32_t every;
  void (*show)(char mark, int64_t count);
};

// Where copied bytes come from: read returns how many of the n bytes it gave,
// fewer only at the end of the input or when reading fails.
struct ByteSource {
  size_t (*read)(void* source, void* data, size_t n);
  void* source;
};
ByteSource record_source(RecordStream* in);  // the reading moves on with the bytes read
ByteSource handle_source(uint16_t* handle);

// Where copied bytes go: write returns how many of the n bytes it stored.
struct ByteSink {
  size_t (*write)(void* target, const void* data, size_t n);
  void* target;
};
ByteSink stream_sink(dosrt::dos::File* out);
ByteSink handle_sink(uint16_t* handle);

enum class CopyEnd { kDone, kReadShort, kWriteFailed };
struct CopyOutcome {
  CopyEnd end;
  int64_t copied;  // bytes of the contents read and written whole
  int64_t read;    // bytes of the contents taken from the source
};

// Writes head (head_size bytes, at most a few hundred; none when 0), then copies n bytes from in to
// sink; a short head and n bytes go out in one write.  Marks (may be null)
// count the copied bytes only.  Stops at the first short read or short write;
// a head that is not written whole is a failed write with nothing copied.
CopyOutcome copy_bytes(ByteSource in, int64_t n, ByteSink sink, const ProgressMarks* marks,
                       const void* head = nullptr, size_t head_size = 0);

// Shows the marks of the bytes numbered from .. to - 1.
void show_marks(const ProgressMarks* marks, int64_t from, int64_t to);

}  // namespace databind
