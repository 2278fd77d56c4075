#include "databind/format/bundle_format.h"

#include <cstring>

#include "common/record_stream.h"

namespace databind {

void bundle_entry_pack(const bundle_entry* entry, uint8_t out[bundle_field::kHeaderSize]) {
  using namespace bundle_field;
  out[kAttribute] = entry->attribute;
  put_le16(out + kTime, entry->time);
  put_le16(out + kDate, entry->date);
  put_le32(out + kSize, uint32_t(entry->size));
  std::memset(out + kName, 0, kEntryNameSize);
  size_t n = strnlen(entry->name, kEntryNameSize - 1);
  std::memcpy(out + kName, entry->name, n);
}

void bundle_entry_unpack(const uint8_t in[bundle_field::kHeaderSize], bundle_entry* entry) {
  using namespace bundle_field;
  entry->attribute = in[kAttribute];
  entry->time = get_le16(in + kTime);
  entry->date = get_le16(in + kDate);
  entry->size = int32_t(get_le32(in + kSize));
  fixed_text(in + kName, kEntryNameSize, entry->name);
}

}  // namespace databind
