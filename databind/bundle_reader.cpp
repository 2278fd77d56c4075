#include "databind/bundle_reader.h"

#include <algorithm>
#include <cstring>

#include "databind/bound_reader.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace databind {

namespace dos = dosrt::dos;
using dosrt::cp932;

namespace {

// Gaps up to this size are read through rather than sought over, so that the
// stream buffer keeps serving the small entries that follow.
constexpr int64_t kReadThrough = 64 * 1024;

LinkType identify(BundleStream* in) {
  char head[sizeof kBundleMagic] = {};
  size_t got = bundle_read(in, head, sizeof head);
  if (got == sizeof head && std::memcmp(head, kBundleMagic, sizeof head) == 0) {
    dos::print("%s\n", cp932("DATABINDフォーマット level.2"));
    return kLinkDatabind;
  }
  if (got >= 2 && head[0] == 'M' && head[1] == 'Z') {
    int64_t first_entry = 0;
    if (bound_find_entries(in->file, in->length, &first_entry) != 0) {
      dos::print("%s\n", cp932("EXEBIND のフォーマットが違います。"));
      return kLinkNone;
    }
    in->position = first_entry;
    dos::print("%s\n", cp932("EXEBINDフォーマット level.1"));
    return kLinkExebind;
  }
  dos::print("%s\n", cp932("フォーマットが違います。"));
  return kLinkNone;
}

}  // namespace

LinkType bundle_open(BundleStream* in) {
  in->position = 0;
  in->length = dos::file_length(in->file);
  return identify(in);
}

size_t bundle_read(BundleStream* in, void* data, size_t n) {
  size_t got = dos::file_read(data, 1, n, in->file);
  in->position += int64_t(got);
  return got;
}

int bundle_skip_to(BundleStream* in, int64_t offset) {
  int64_t gap = offset - in->position;
  if (gap <= 0) return gap == 0 ? 0 : -1;
  if (gap > kReadThrough) {
    if (offset > in->length || dos::file_seek(in->file, offset, dos::kSeekSet) != 0) return -1;
    in->position = offset;
    return 0;
  }
  char scratch[4096];
  while (gap > 0) {
    size_t want = size_t(std::min<int64_t>(gap, sizeof scratch));
    size_t got = bundle_read(in, scratch, want);
    gap -= int64_t(got);
    if (got < want) return -1;
  }
  return 0;
}

NextEntry bundle_next_entry(BundleStream* in, bundle_entry* entry) {
  entry->name[0] = 0;
  uint8_t marker;
  if (bundle_read(in, &marker, 1) != 1 || marker != kEntryMarker) return NextEntry::kEnd;
  uint8_t head[bundle_field::kHeaderSize];
  if (bundle_read(in, head, sizeof head) != sizeof head) return NextEntry::kDamaged;
  bundle_entry_unpack(head, entry);
  if (entry->size < 0 || in->position + entry->size > in->length) return NextEntry::kDamaged;
  return NextEntry::kFound;
}

LibraryEnd bundle_find_end(BundleStream* in, bundle_entry* entry, int64_t* end) {
  in->position = 0;
  in->length = dos::file_length(in->file);
  entry->name[0] = 0;
  char head[sizeof kBundleMagic];
  if (bundle_read(in, head, sizeof head) != sizeof head || std::memcmp(head, kBundleMagic, sizeof head) != 0)
    return dos::file_error(in->file) ? LibraryEnd::kDamaged : LibraryEnd::kNoMagic;
  for (;;) {
    *end = in->position;
    NextEntry next = bundle_next_entry(in, entry);
    if (next == NextEntry::kEnd) return dos::file_error(in->file) ? LibraryEnd::kDamaged : LibraryEnd::kFound;
    if (next == NextEntry::kDamaged || bundle_skip_to(in, in->position + entry->size) != 0) return LibraryEnd::kDamaged;
  }
}

}  // namespace databind
