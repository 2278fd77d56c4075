#include "databind/copy.h"

#include <algorithm>

#include "dosrt/dos/console.h"

namespace dos = dosrt::dos;

namespace {

constexpr size_t kCopyBlock = 256 * 1024;
char copy_buffer[kCopyBlock];

size_t write_stream(void* target, const void* data, size_t n) {
  return dos::file_write(data, 1, n, static_cast<dos::File*>(target));
}

size_t write_handle(void* target, const void* data, size_t n) {
  size_t put = 0;  // a full disk stores part of the bytes and reports the error
  dos::write(*static_cast<uint16_t*>(target), data, n, &put);
  return put;
}

// Multiples of every below n.
int64_t marks_below(int64_t n, uint32_t every) { return n <= 0 ? 0 : (n - 1) / every + 1; }

}  // namespace

ByteSink stream_sink(dos::File* out) { return {write_stream, out}; }
ByteSink handle_sink(uint16_t* handle) { return {write_handle, handle}; }

void print_marks(const ProgressMarks* marks, int64_t from, int64_t to) {
  if (marks == nullptr) return;
  int64_t count = marks_below(to, marks->every) - marks_below(from, marks->every);
  char line[64];
  std::fill(line, line + sizeof line, marks->mark);
  while (count > 0) {
    size_t n = size_t(std::min<int64_t>(count, sizeof line));
    dos::console_write(1, line, n);
    count -= int64_t(n);
  }
}

CopyOutcome copy_bytes(dos::File* in, int64_t n, ByteSink sink, const ProgressMarks* marks) {
  int64_t done = 0;
  while (done < n) {
    size_t want = size_t(std::min<int64_t>(n - done, kCopyBlock));
    size_t got = dos::file_read(copy_buffer, 1, want, in);
    size_t put = got == 0 ? 0 : sink.write(sink.target, copy_buffer, got);
    print_marks(marks, done, done + int64_t(put));
    done += int64_t(put);
    if (put < got) return {kCopyWriteFailed, done};
    if (got < want) return {kCopyReadShort, done};
  }
  return {kCopyDone, done};
}
