#include "databind/bound_reader.h"

#include "databind/bundle_format.h"

namespace databind {

namespace dos = dosrt::dos;

int bound_find_entries(dos::File* in, int64_t length, int64_t* first_entry) {
  if (length < int64_t(kTrailerSize)) return -1;
  uint8_t trailer[kTrailerSize];
  if (dos::file_seek(in, length - int64_t(kTrailerSize), dos::kSeekSet) != 0) return -1;
  if (dos::file_read(trailer, 1, sizeof trailer, in) != sizeof trailer) return -1;
  if (trailer[0] != kTrailerMark) return -1;
  int64_t former_length = int32_t(get_le32(trailer + 1));
  int64_t entries = former_length + int64_t(sizeof kBundleMagic);
  // The entries lie between the executable and the trailer.
  if (former_length < 0 || entries > length - int64_t(kTrailerSize)) return -1;
  if (dos::file_seek(in, entries, dos::kSeekSet) != 0) return -1;
  *first_entry = entries;
  return 0;
}

}  // namespace databind
