#include "bankman/lis_reader.h"

#include <cstring>

#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

constexpr size_t kFixedHeader = 9;   // "Rirer", major, minor, revision, 1Ah
constexpr int kTrailerSize = 22;     // six time bytes and 16 reserved bytes

// Skips the header text up to and including its NUL, then the trailer.
int skip_header_rest(RecordStream& f) { return f.skip_text() && f.skip(kTrailerSize) ? 0 : -1; }

}  // namespace

void report_damaged_library(const char* path) {
  dos::print(dosrt::cp932("Damaged sound library file '%s'\n"), path);
}

int lis_read_header(RecordStream& f, const char* path) {
  unsigned char head[kFixedHeader];
  size_t got = f.read(head, kFixedHeader);
  if (got < kFixedHeader || std::memcmp(head, "Rirer", 5) != 0) {
    dos::print(dosrt::cp932("Not sound library(.lis) file '%s'\n"), path);
    return -1;
  }
  if (head[5] != 1) {
    dos::print(dosrt::cp932("Sound library file version error(ver.%d.%02d%c).\n"), head[5], head[6], head[7]);
    return -1;
  }
  if (skip_header_rest(f) != 0) {
    report_damaged_library(path);
    return -1;
  }
  return 0;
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
