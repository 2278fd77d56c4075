#include "databind/bundle_reader.h"

#include <cstring>

#include "databind/bound_reader.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace databind {

namespace dos = dosrt::dos;
using dosrt::cp932;

namespace {

LinkType identify(RecordStream* in) {
  char head[sizeof kBundleMagic] = {};
  size_t got = in->read(head, sizeof head);
  if (got == sizeof head && std::memcmp(head, kBundleMagic, sizeof head) == 0) {
    dos::print("%s\n", cp932("DATABINDフォーマット level.2"));
    return kLinkDatabind;
  }
  if (got >= 2 && head[0] == 'M' && head[1] == 'Z') {
    int64_t first_entry = 0;
    if (bound_find_entries(in, &first_entry) != 0) {
      dos::print("%s\n", cp932("EXEBIND のフォーマットが違います。"));
      return kLinkNone;
    }
    dos::print("%s\n", cp932("EXEBINDフォーマット level.1"));
    return kLinkExebind;
  }
  dos::print("%s\n", cp932("フォーマットが違います。"));
  return kLinkNone;
}

}  // namespace

LinkType bundle_open(RecordStream* in) { return identify(in); }

NextEntry bundle_next_entry(RecordStream* in, bundle_entry* entry) {
  entry->name[0] = 0;
  uint8_t marker;
  if (!in->u8(&marker) || marker != kEntryMarker) return NextEntry::kEnd;
  uint8_t head[bundle_field::kHeaderSize];
  if (!in->bytes(head, sizeof head)) return NextEntry::kDamaged;
  bundle_entry_unpack(head, entry);
  if (!in->holds(entry->size)) return NextEntry::kDamaged;
  return NextEntry::kFound;
}

LibraryEnd bundle_find_end(RecordStream* in, bundle_entry* entry, int64_t* end) {
  entry->name[0] = 0;
  char head[sizeof kBundleMagic];
  if (!in->bytes(head, sizeof head) || std::memcmp(head, kBundleMagic, sizeof head) != 0)
    return in->error() ? LibraryEnd::kDamaged : LibraryEnd::kNoMagic;
  for (;;) {
    *end = in->position();
    NextEntry next = bundle_next_entry(in, entry);
    if (next == NextEntry::kEnd) return in->error() ? LibraryEnd::kDamaged : LibraryEnd::kFound;
    if (next == NextEntry::kDamaged || !in->skip(entry->size)) return LibraryEnd::kDamaged;
  }
}

}  // namespace databind
