#include "bankman/format/lis_reader.h"

#include <cstring>

namespace bankman {

namespace {

constexpr size_t kFixedHeader = 9;  // "Rirer", major, minor, revision, 1Ah
constexpr int kTrailerSize = 22;    // six time bytes and 16 reserved bytes

}  // namespace

LisHeader lis_read_header(RecordStream& f, LisVersion* version) {
  unsigned char head[kFixedHeader];
  size_t got = f.read(head, kFixedHeader);
  if (got < 5 || std::memcmp(head, "Rirer", 5) != 0) return LisHeader::kNotLibrary;
  if (got < kFixedHeader) return LisHeader::kCutShort;
  *version = {head[5], head[6], head[7]};
  if (head[5] != 1) return LisHeader::kWrongVersion;
  // The header text up to and including its NUL, then the trailer.
  return f.skip_text() && f.skip(kTrailerSize) ? LisHeader::kOk : LisHeader::kDamaged;
}

NextEntry lis_next_entry(RecordStream& f, lis_entry* entry, uint8_t* marker) {
  uint8_t c;
  if (!f.u8(&c)) return NextEntry::kDamaged;
  if (marker) *marker = c;
  if (c == kEndMarker) return NextEntry::kEnd;
  if (!f.bytes(entry->bytes, lis_entry::kHeaderSize)) return NextEntry::kDamaged;
  return f.holds(entry->size()) ? NextEntry::kEntry : NextEntry::kDamaged;
}

}  // namespace bankman
