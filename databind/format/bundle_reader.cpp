#include "databind/format/bundle_reader.h"

#include <cstring>

#include "databind/format/bound_reader.h"

namespace databind {

BundleForm bundle_open(RecordStream* in) {
  char head[sizeof kBundleMagic] = {};
  size_t got = in->read(head, sizeof head);
  if (got == sizeof head && std::memcmp(head, kBundleMagic, sizeof head) == 0) return BundleForm::kLibrary;
  if (got < 2 || head[0] != 'M' || head[1] != 'Z') return BundleForm::kUnknown;
  int64_t first_entry = 0;
  return bound_find_entries(in, &first_entry) == 0 ? BundleForm::kBound : BundleForm::kBadBound;
}

LinkType bundle_form_link(BundleForm form) {
  switch (form) {
    case BundleForm::kLibrary: return kLinkDatabind;
    case BundleForm::kBound: return kLinkExebind;
    case BundleForm::kBadBound:
    case BundleForm::kUnknown: break;
  }
  return kLinkNone;
}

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
