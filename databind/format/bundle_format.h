// The bundle library: a magic, entries introduced by 01h, an end marker 00h.
// A bound executable carries such a library behind its own bytes, followed by
// the bind trailer "*" and the executable's former length.
#pragma once
#include <cstddef>
#include <cstdint>

namespace databind {

inline constexpr char kBundleMagic[4] = {'D', 'b', '2', 0x1A};
inline constexpr uint8_t kEntryMarker = 0x01;
inline constexpr uint8_t kEndMarker = 0x00;
inline constexpr uint8_t kTrailerMark = '*';
inline constexpr size_t kTrailerSize = 5;
inline constexpr size_t kEntryNameSize = 14;

// The 23-byte entry header behind each entry marker, as the directory search
// reported the file: attribute, packed time, packed date, size, name.
struct bundle_entry {
  uint8_t attribute;
  uint16_t time;
  uint16_t date;
  int32_t size;
  char name[kEntryNameSize + 1];  // always NUL-terminated here
};

// Byte offsets of the fields in the stored header.
namespace bundle_field {
inline constexpr size_t kAttribute = 0;
inline constexpr size_t kTime = 1;
inline constexpr size_t kDate = 3;
inline constexpr size_t kSize = 5;
inline constexpr size_t kName = 9;
inline constexpr size_t kHeaderSize = kName + kEntryNameSize;
}  // namespace bundle_field
static_assert(bundle_field::kHeaderSize == 23);

enum LinkType { kLinkNone = -1, kLinkDatabind = 0, kLinkExebind = 1 };

// Stored header bytes from an entry and back.  The name is cut to 13
// characters and filled with 00h; a stored name without a NUL is read as its
// 14 bytes.
void bundle_entry_pack(const bundle_entry* entry, uint8_t out[bundle_field::kHeaderSize]);
void bundle_entry_unpack(const uint8_t in[bundle_field::kHeaderSize], bundle_entry* entry);

}  // namespace databind
