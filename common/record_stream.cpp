#include "common/record_stream.h"

#include <algorithm>

namespace dos = dosrt::dos;

namespace {

// Gaps up to this size are read through rather than sought over, so that the
// stream buffer keeps serving the small records that follow.
constexpr int64_t kReadThrough = 64 * 1024;

}  // namespace

void fixed_text(const uint8_t* field, size_t size, char* out) {
  size_t n = 0;
  while (n < size && field[n] != 0) {
    out[n] = char(field[n]);
    ++n;
  }
  out[n] = '\0';
}

RecordStream::RecordStream(dos::File* f) : f_(f), position_(dos::file_tell(f)), length_(dos::file_length(f)) {
  if (position_ < 0) position_ = 0;
}

size_t RecordStream::read(void* data, size_t n) {
  size_t got = dos::file_read(data, 1, n, f_);
  position_ += int64_t(got);
  return got;
}

bool RecordStream::u8(uint8_t* v) { return read(v, 1) == 1; }

bool RecordStream::le16(uint16_t* v) {
  uint8_t b[2];
  if (!bytes(b, sizeof b)) return false;
  *v = get_le16(b);
  return true;
}

bool RecordStream::le32(uint32_t* v) {
  uint8_t b[4];
  if (!bytes(b, sizeof b)) return false;
  *v = get_le32(b);
  return true;
}

RecordStream::TextEnd RecordStream::text(char* buffer, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    uint8_t b;
    if (!u8(&b)) return TextEnd::kInputEnded;
    buffer[i] = char(b);
    if (b == 0) return TextEnd::kNul;
  }
  return TextEnd::kFull;
}

bool RecordStream::skip_text() {
  uint8_t b;
  do {
    if (!u8(&b)) return false;
  } while (b != 0);
  return true;
}

bool RecordStream::skip_to(int64_t offset) {
  int64_t gap = offset - position_;
  if (gap <= 0) return gap == 0;
  if (gap > kReadThrough) return offset <= length_ && seek(offset);
  char scratch[4096];
  while (gap > 0) {
    size_t want = size_t(std::min<int64_t>(gap, sizeof scratch));
    size_t got = read(scratch, want);
    gap -= int64_t(got);
    if (got < want) return false;
  }
  return true;
}

bool RecordStream::seek(int64_t offset) {
  if (dos::file_seek(f_, offset, dos::kSeekSet) != 0) return false;
  position_ = offset;
  return true;
}

int64_t RecordStream::copy_to(dos::File* to, int64_t n, void* buffer, size_t size) {
  int64_t copied = dos::file_copy(f_, to, n, buffer, size);
  // A failed write may leave bytes read beyond those copied: the stream
  // knows where it stands without asking the host.
  int64_t here = dos::file_tell(f_);
  position_ = here >= 0 ? here : position_ + copied;
  return copied;
}

bool RecordStream::write(const void* data, size_t n) {
  size_t put = dos::file_write(data, 1, n, f_);
  position_ += int64_t(put);
  if (position_ > length_) length_ = position_;
  return put == n;
}

bool RecordStream::put_le16(uint16_t v) {
  uint8_t b[2];
  ::put_le16(b, v);
  return write(b, sizeof b);
}

bool RecordStream::put_le32(uint32_t v) {
  uint8_t b[4];
  ::put_le32(b, v);
  return write(b, sizeof b);
}
