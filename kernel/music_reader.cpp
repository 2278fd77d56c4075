#include "kernel/music_reader.h"

namespace qorvzn {

bool MusicReader::text_field(char* buffer, int size) {
  const RecordStream::TextEnd end = in_.text(buffer, size_t(size));
  if (end == RecordStream::TextEnd::kFull) buffer[size - 1] = '\0';
  return end != RecordStream::TextEnd::kInputEnded;
}

bool MusicReader::section_id(char (&buffer)[256]) {
  return in_.text(buffer, sizeof buffer) == RecordStream::TextEnd::kNul;
}

bool MusicReader::candidate_id(char (&buffer)[17]) {
  for (int i = 0; i < 16; ++i) {
    uint8_t b;
    if (!byte(&b)) return false;
    buffer[i] = char(b);
    if (b < 0x20 || b > 0x7F) {
      buffer[i + 1] = '\0';
      return true;
    }
  }
  return false;
}

}  // namespace qorvzn
