#include "bankman/lis_entry.h"

#include <cstring>

namespace bankman {

namespace {

void copy_field(const uint8_t* field, size_t size, char* out) {
  size_t n = 0;
  while (n < size && field[n] != 0) {
    out[n] = char(field[n]);
    ++n;
  }
  out[n] = '\0';
}

}  // namespace

void lis_entry::name(char* out) const { copy_field(bytes + kNameOffset, kNameSize, out); }

void lis_entry::set_name(const char* text) {
  std::memset(bytes + kNameOffset, 0, kNameSize);
  size_t n = std::strlen(text);
  if (n > kNameSize - 1) n = kNameSize - 1;
  std::memcpy(bytes + kNameOffset, text, n);
}

int32_t lis_entry::size() const {
  const uint8_t* p = bytes + kSizeOffset;
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void lis_entry::set_size(int32_t size) {
  uint32_t v = uint32_t(size);
  for (size_t i = 0; i < 4; ++i) bytes[kSizeOffset + i] = uint8_t(v >> (8 * i));
}

void lis_entry::driver_id(char* out) const { copy_field(bytes + kIdOffset, kIdSize, out); }

void lis_entry::set_driver_id(const char* id, size_t length) {
  std::memset(bytes + kIdOffset, 0, kIdSize);
  std::memcpy(bytes + kIdOffset, id, length < kIdSize ? length : kIdSize);
}

}  // namespace bankman
