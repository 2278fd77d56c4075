#include "databind/format/bound_writer.h"

#include <algorithm>

#include "common/record_stream.h"
#include "databind/format/bundle_format.h"
#include "dosrt/dos/handles.h"

namespace databind {

namespace dos = dosrt::dos;

namespace {

bool write_whole(uint16_t handle, const void* bytes, size_t n) {
  size_t put = 0;
  return dos::write(handle, bytes, n, &put) == dos::kOk && put == n;
}

}  // namespace

BindResult bundle_bind(uint16_t exe, uint16_t lib, dosrt::base::FarPtr buffer, int64_t exe_length,
                       int64_t library_length, void (*on_piece)()) {
  uint8_t* piece = dosrt::base::memory().span(buffer.addr(), kBindPiece);
  if (piece == nullptr) return BindResult::kReadFailed;
  int64_t left = library_length;
  do {
    size_t want = size_t(std::clamp<int64_t>(left, 0, kBindPiece));
    size_t got = 0;
    if (dos::read(lib, piece, want, &got) != dos::kOk || (got == 0 && left > 0)) return BindResult::kReadFailed;
    if (got > 0 && !write_whole(exe, piece, got)) return BindResult::kWriteFailed;
    left -= int64_t(got);
    on_piece();
  } while (left > 0);
  uint8_t trailer[kTrailerSize];
  trailer[0] = kTrailerMark;
  put_le32(trailer + 1, uint32_t(int32_t(exe_length)));
  return write_whole(exe, trailer, sizeof trailer) ? BindResult::kDone : BindResult::kWriteFailed;
}

}  // namespace databind
