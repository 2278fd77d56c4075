// Little-endian field reads from a music data file; each fails at the end of
// the input, so every early end is seen where it happens.
#pragma once
#include <cstdint>

#include "dosrt/dos/streams.h"

namespace qorvzn {

class MusicReader {
 public:
  explicit MusicReader(dosrt::dos::File* f) : f_(f) {}
  bool byte(uint8_t* v);
  bool u16(uint16_t* v);
  bool u32(uint32_t* v);
  bool skip(int n);
  // Skips bytes through the next NUL.
  bool skip_text();
  // Stores bytes until a NUL has been stored or size bytes have been read; a
  // text that fills the buffer is cut to size - 1 characters.
  bool text_field(char* buffer, int size);
  // A section table ID: at most 255 characters and a NUL.
  bool section_id(char (&buffer)[256]);
  // A track candidate ID: characters 20h-7Fh, ended by the first other byte,
  // which is kept as its last; more than 15 characters fail.
  bool candidate_id(char (&buffer)[17]);

 private:
  enum class TextEnd { kNul, kFull, kInputEnded };
  // Stores bytes until a NUL has been stored or size bytes have been read.
  TextEnd fill_text(char* buffer, int size);

  dosrt::dos::File* f_;
};

}  // namespace qorvzn
