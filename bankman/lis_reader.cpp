#include "bankman/lis_reader.h"

#include <cstring>

#include "bankman/stream_copy.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

constexpr size_t kFixedHeader = 9;   // "Rirer", major, minor, revision, 1Ah
constexpr int kTrailerSize = 22;     // six time bytes and 16 reserved bytes

// Skips the header text up to and including its NUL, then the trailer.
int skip_header_rest(dos::File* f) {
  if (skip_past_nul(f) != 0) return -1;
  unsigned char trailer[kTrailerSize];
  return dos::file_read(trailer, 1, kTrailerSize, f) == size_t(kTrailerSize) ? 0 : -1;
}

}  // namespace

void report_damaged_library(const char* path) {
  dos::print(dosrt::cp932("Damaged sound library file '%s'\n"), path);
}

int lis_read_header(dos::File* f, const char* path) {
  unsigned char head[kFixedHeader];
  size_t got = dos::file_read(head, 1, kFixedHeader, f);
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

NextEntry lis_next_entry(dos::File* f, lis_entry* entry, uint8_t* marker) {
  int c = dos::file_getc(f);
  if (c < 0) return NextEntry::kDamaged;
  if (marker) *marker = uint8_t(c);
  if (c == kEndMarker) return NextEntry::kEnd;
  if (dos::file_read(entry->bytes, 1, lis_entry::kHeaderSize, f) != lis_entry::kHeaderSize) return NextEntry::kDamaged;
  int64_t size = entry->size();
  if (size < 0) return NextEntry::kDamaged;
  int64_t here = dos::file_tell(f);
  int64_t length = dos::file_length(f);
  if (here < 0 || length < 0 || size > length - here) return NextEntry::kDamaged;
  return NextEntry::kEntry;
}

}  // namespace bankman
