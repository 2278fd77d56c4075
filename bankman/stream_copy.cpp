#include "bankman/stream_copy.h"

#include <cstddef>

namespace bankman {

namespace dos = dosrt::dos;

namespace {

constexpr size_t kBlockSize = 128 * 1024;
constexpr size_t kDirectWrite = 64 * 1024;

unsigned char* block() {
  static unsigned char* buffer = new unsigned char[kBlockSize];
  return buffer;
}

}  // namespace

CopyResult copy_bytes(dos::File* from, dos::File* to, int64_t n) {
  unsigned char* buffer = block();
  while (n > 0) {
    size_t want = n < int64_t(kBlockSize) ? size_t(n) : kBlockSize;
    size_t got = dos::file_read(buffer, 1, want, from);
    // With the stream's buffer emptied first, a large block goes to the file
    // in one write instead of buffer-sized pieces.
    if (got >= kDirectWrite && dos::file_flush(to) != 0) return CopyResult::kWriteFailed;
    if (got > 0 && dos::file_write(buffer, 1, got, to) != got) return CopyResult::kWriteFailed;
    if (got != want) return CopyResult::kShortRead;
    n -= int64_t(got);
  }
  return CopyResult::kOk;
}

int skip_past_nul(dos::File* f) {
  int c;
  do {
    c = dos::file_getc(f);
    if (c < 0) return -1;
  } while (c != 0);
  return 0;
}

int skip_bytes(dos::File* f, int64_t n) { return dos::file_seek(f, n, dos::kSeekCur) == 0 ? 0 : -1; }

}  // namespace bankman
