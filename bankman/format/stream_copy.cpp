#include "bankman/format/stream_copy.h"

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

CopyResult copy_bytes(RecordStream& from, dos::File* to, int64_t n) {
  if (n <= 0) return CopyResult::kOk;
  int64_t copied = from.copy_to(to, n, block(), kBlockSize);
  if (copied == n) return CopyResult::kOk;
  return dos::file_error(to) ? CopyResult::kWriteFailed : CopyResult::kShortRead;
}

}  // namespace bankman
