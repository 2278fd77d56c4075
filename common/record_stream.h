// The records of a binary file, read and written through a DOS stream.  The
// stream keeps where the reading stands and how long the file is, so walking
// a file's entries asks the host for neither; and it is the one place where
// little-endian bytes become numbers and back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/dos/streams.h"

inline uint16_t get_le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t get_le32(const uint8_t* p) { return get_le16(p) | (uint32_t(get_le16(p + 2)) << 16); }
inline void put_le16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void put_le32(uint8_t* p, uint32_t v) {
  put_le16(p, uint16_t(v));
  put_le16(p + 2, uint16_t(v >> 16));
}

// A fixed text field of size bytes, up to its first NUL, into out (room for
// size + 1): a field without a NUL is read as all its bytes.
void fixed_text(const uint8_t* field, size_t size, char* out);

class RecordStream {
 public:
  RecordStream() = default;
  // Over f as it stands: its position taken from the stream, its length
  // asked once (-1 when the file has none, so that every size check fails).
  explicit RecordStream(dosrt::dos::File* f);

  dosrt::dos::File* file() const { return f_; }
  int64_t position() const { return position_; }
  int64_t length() const { return length_; }
  // Whether n more bytes lie between the position and the end of the file.
  bool holds(int64_t n) const { return n >= 0 && length_ >= 0 && n <= length_ - position_; }
  bool error() const { return dosrt::dos::file_error(f_) != 0; }

  // The bytes read: fewer only at the end of the file or on a failure.
  size_t read(void* data, size_t n);
  // Each false at the end of the file, with what was read lost.
  bool u8(uint8_t* v);
  bool le16(uint16_t* v);
  bool le32(uint32_t* v);
  bool bytes(void* data, size_t n) { return read(data, n) == n; }

  enum class TextEnd { kNul, kFull, kInputEnded };
  // Stores bytes until a NUL has been stored or size bytes have been read.
  TextEnd text(char* buffer, size_t size);
  // Skips bytes through the next NUL; false when the file ends first.
  bool skip_text();

  // Moves forward to offset: a short way by reading through the buffer, a
  // long way by a seek.  False when offset is behind or past the end.
  bool skip_to(int64_t offset);
  bool skip(int64_t n) { return n >= 0 && skip_to(position_ + n); }
  // Moves anywhere (as file_seek from the start).
  bool seek(int64_t offset);
  // Copies n bytes from the position to `to` (as file_copy); the bytes copied.
  int64_t copy_to(dosrt::dos::File* to, int64_t n, void* buffer, size_t size);

  // Writing at the position; each false when the stream refused a byte.
  bool write(const void* data, size_t n);
  bool put_u8(uint8_t v) { return write(&v, 1); }
  bool put_le16(uint16_t v);
  bool put_le32(uint32_t v);

 private:
  dosrt::dos::File* f_ = nullptr;
  int64_t position_ = 0;
  int64_t length_ = -1;
};
