#include "kernel/music_reader.h"

namespace qorvzn {

namespace dos = dosrt::dos;

bool MusicReader::byte(uint8_t* v) {
  int c = dos::file_getc(f_);
  if (c < 0) return false;
  *v = uint8_t(c);
  return true;
}

bool MusicReader::u16(uint16_t* v) {
  uint8_t lo, hi;
  if (!byte(&lo) || !byte(&hi)) return false;
  *v = uint16_t(lo | (hi << 8));
  return true;
}

bool MusicReader::u32(uint32_t* v) {
  uint16_t lo, hi;
  if (!u16(&lo) || !u16(&hi)) return false;
  *v = lo | (uint32_t(hi) << 16);
  return true;
}

bool MusicReader::skip(int n) {
  uint8_t b;
  for (int i = 0; i < n; ++i)
    if (!byte(&b)) return false;
  return true;
}

bool MusicReader::skip_text() {
  uint8_t b;
  do {
    if (!byte(&b)) return false;
  } while (b != 0);
  return true;
}

MusicReader::TextEnd MusicReader::fill_text(char* buffer, int size) {
  for (int i = 0; i < size; ++i) {
    uint8_t b;
    if (!byte(&b)) return TextEnd::kInputEnded;
    buffer[i] = char(b);
    if (b == 0) return TextEnd::kNul;
  }
  return TextEnd::kFull;
}

bool MusicReader::text_field(char* buffer, int size) {
  const TextEnd end = fill_text(buffer, size);
  if (end == TextEnd::kFull) buffer[size - 1] = '\0';
  return end != TextEnd::kInputEnded;
}

bool MusicReader::section_id(char (&buffer)[256]) { return fill_text(buffer, sizeof buffer) == TextEnd::kNul; }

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
