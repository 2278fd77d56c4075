#include "databind/bundle_reader.h"

#include <cstring>

#include "databind/bound_reader.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace dos = dosrt::dos;
using dosrt::cp932;

LinkType bundle_open(dos::File* in) {
  char head[sizeof kBundleMagic] = {};
  size_t got = dos::file_read(head, 1, sizeof head, in);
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

NextEntry bundle_next_entry(dos::File* in, bundle_entry* entry) {
  entry->name[0] = 0;
  if (dos::file_getc(in) != kEntryMarker) return kEntriesEnd;
  uint8_t head[bundle_field::kHeaderSize];
  if (dos::file_read(head, 1, sizeof head, in) != sizeof head) return kEntryDamaged;
  bundle_entry_unpack(head, entry);
  int64_t contents = dos::file_tell(in);
  if (entry->size < 0 || contents < 0 || contents + entry->size > dos::file_length(in)) return kEntryDamaged;
  return kEntryFound;
}
