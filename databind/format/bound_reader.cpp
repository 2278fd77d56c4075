#include "databind/format/bound_reader.h"

#include "databind/format/bundle_format.h"

namespace databind {

int bound_find_entries(RecordStream* in, int64_t* first_entry) {
  int64_t length = in->length();
  if (length < int64_t(kTrailerSize)) return -1;
  uint8_t trailer[kTrailerSize];
  if (!in->seek(length - int64_t(kTrailerSize)) || !in->bytes(trailer, sizeof trailer)) return -1;
  if (trailer[0] != kTrailerMark) return -1;
  int64_t former_length = int32_t(get_le32(trailer + 1));
  int64_t entries = former_length + int64_t(sizeof kBundleMagic);
  // The entries lie between the executable and the trailer.
  if (former_length < 0 || entries > length - int64_t(kTrailerSize)) return -1;
  if (!in->seek(entries)) return -1;
  *first_entry = entries;
  return 0;
}

}  // namespace databind
