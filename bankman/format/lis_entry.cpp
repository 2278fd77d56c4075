#include "bankman/format/lis_entry.h"

#include <cstring>

#include "common/record_stream.h"

namespace bankman {

void lis_entry::name(char* out) const { fixed_text(bytes + kNameOffset, kNameSize, out); }

void lis_entry::set_name(const char* text) {
  std::memset(bytes + kNameOffset, 0, kNameSize);
  size_t n = std::strlen(text);
  if (n > kNameSize - 1) n = kNameSize - 1;
  std::memcpy(bytes + kNameOffset, text, n);
}

int32_t lis_entry::size() const { return int32_t(get_le32(bytes + kSizeOffset)); }

void lis_entry::set_size(int32_t size) { put_le32(bytes + kSizeOffset, uint32_t(size)); }

void lis_entry::driver_id(char* out) const { fixed_text(bytes + kIdOffset, kIdSize, out); }

void lis_entry::set_driver_id(const char* id, size_t length) {
  std::memset(bytes + kIdOffset, 0, kIdSize);
  std::memcpy(bytes + kIdOffset, id, length < kIdSize ? length : kIdSize);
}

}  // namespace bankman
