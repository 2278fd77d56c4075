#include "bankman/format/lis_writer.h"

#include <cstdio>

#include "bankman/format/stream_copy.h"
#include "bankman/version.h"
#include "dosrt/dos/clock.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

constexpr size_t kReservedSize = 16;

int write_all(dos::File* out, const void* bytes, size_t n) { return dos::file_write(bytes, 1, n, out) == n ? 0 : -1; }

}  // namespace

int lis_write_header(dos::File* out) {
  // The header text is one formatted print whose values hold NUL bytes, so it
  // is formatted here and written by its length.
  char text[256];
  int n = std::snprintf(text, sizeof text, "Rirer%c%c%c%c\nVORX3.00 library manager bankman version %1d.%02d%c\n%s\n%c",
                        1, 0, 0x20, 0x1A, kVersionMajor, kVersionMinor, kRevision, kCredit, 0);
  if (n < 0 || size_t(n) >= sizeof text || write_all(out, text, size_t(n)) != 0) return -1;

  dos::Date date = dos::get_date();
  dos::Time time = dos::get_time();
  unsigned char stamp[6 + kReservedSize] = {uint8_t(date.year), date.month,  date.day,
                                            time.hour,          time.minute, time.second};
  return write_all(out, stamp, sizeof stamp);
}

EntryWrite lis_write_entry(dos::File* out, const lis_entry& entry, RecordStream& object) {
  if (dos::file_putc(kEntryMarker, out) < 0 || write_all(out, entry.bytes, lis_entry::kHeaderSize) != 0)
    return EntryWrite::kWriteFailed;
  switch (copy_bytes(object, out, entry.size())) {
    case CopyResult::kOk: return EntryWrite::kOk;
    case CopyResult::kShortRead: return EntryWrite::kShortObject;
    case CopyResult::kWriteFailed: break;
  }
  return EntryWrite::kWriteFailed;
}

int lis_write_end(dos::File* out) { return dos::file_putc(kEndMarker, out) < 0 ? -1 : 0; }

}  // namespace bankman
