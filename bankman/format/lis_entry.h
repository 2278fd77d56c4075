// The 33-byte library entry header: object name, object size, driver ID.
// Kept as the bytes of the file, so that an entry copied unchanged keeps every
// byte as it was read.
#pragma once
#include <cstddef>
#include <cstdint>

namespace bankman {

struct lis_entry {
  static constexpr size_t kNameOffset = 0;
  static constexpr size_t kNameSize = 13;  // at most 12 characters and a NUL
  static constexpr size_t kSizeOffset = 13;
  static constexpr size_t kIdOffset = 17;
  static constexpr size_t kIdSize = 16;  // NUL-terminated only when shorter
  static constexpr size_t kHeaderSize = 33;

  uint8_t bytes[kHeaderSize];

  // The object name up to its NUL, copied into out (room for kNameSize + 1).
  void name(char* out) const;
  void set_name(const char* text);
  int32_t size() const;
  void set_size(int32_t size);
  // The driver ID up to its NUL, at most 16 characters (out: kIdSize + 1).
  void driver_id(char* out) const;
  // Sets the driver ID from id, of which at most kIdSize bytes count.
  void set_driver_id(const char* id, size_t length);
};
static_assert(sizeof(lis_entry) == lis_entry::kHeaderSize);

// The entry marker that writers put in front of every entry header.
inline constexpr uint8_t kEntryMarker = 0x01;
inline constexpr uint8_t kEndMarker = 0x00;

}  // namespace bankman
