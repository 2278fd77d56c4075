#include "bankman/stream_copy.h"

#include <cstddef>

namespace bankman {

namespace dos = dosrt::dos;

namespace {

constexpr size_t kBlockSize = 128 * 1024;

unsigned char* block() {
  static unsigned char* buffer = new unsigned char[kBlockSize];
  return buffer;
}

}  // namespace

CopyResult copy_bytes(dos::File* from, dos::File* to, int64_t n) {
  if (n <= 0) return CopyResult::kOk;
  int64_t copied = dos::file_copy(from, to, n, block(), kBlockSize);
  if (copied == n) return CopyResult::kOk;
  return dos::file_error(to) ? CopyResult::kWriteFailed : CopyResult::kShortRead;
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
