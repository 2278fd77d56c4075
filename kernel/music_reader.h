// The fields of a music data file, read through a record stream; each fails
// at the end of the input, so every early end is seen where it happens.
#pragma once
#include <cstdint>

#include "common/record_stream.h"

namespace qorvzn {

class MusicReader {
 public:
  explicit MusicReader(dosrt::dos::File* f) : in_(f) {}
  bool byte(uint8_t* v) { return in_.u8(v); }
  bool u16(uint16_t* v) { return in_.le16(v); }
  bool u32(uint32_t* v) { return in_.le32(v); }
  bool skip(int n) { return in_.skip(n); }
  // Skips bytes through the next NUL.
  bool skip_text() { return in_.skip_text(); }
  // Moves the reading to offset from the start of the file.
  bool seek(int64_t offset) { return in_.seek(offset); }
  int64_t position() const { return in_.position(); }
  int64_t length() const { return in_.length(); }
  // Stores bytes until a NUL has been stored or size bytes have been read; a
  // text that fills the buffer is cut to size - 1 characters.
  bool text_field(char* buffer, int size);
  // A section table ID: at most 255 characters and a NUL.
  bool section_id(char (&buffer)[256]);
  // A track candidate ID: characters 20h-7Fh, ended by the first other byte,
  // which is kept as its last; more than 15 characters fail.
  bool candidate_id(char (&buffer)[17]);

 private:
  RecordStream in_;
};

}  // namespace qorvzn
