#include "bankman/sbj_reader.h"

#include <cstdint>
#include <cstring>

#include "bankman/stream_copy.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

constexpr char kSignature[] = "VORX3.00 sound object";
constexpr size_t kSignatureSize = sizeof kSignature - 1;
static_assert(kSignatureSize == 21);
constexpr int64_t kSizeLimit = int64_t(1) << 31;

}  // namespace

SbjHeader sbj_read_header(dos::File* f, lis_entry* entry) {
  if (dos::file_seek(f, 0, dos::kSeekEnd) != 0) return SbjHeader::kNotObject;
  int64_t length = dos::file_tell(f);
  if (length < 0 || dos::file_seek(f, 0, dos::kSeekSet) != 0) return SbjHeader::kNotObject;

  char signature[kSignatureSize];
  if (dos::file_read(signature, 1, kSignatureSize, f) != kSignatureSize ||
      std::memcmp(signature, kSignature, kSignatureSize) != 0)
    return SbjHeader::kNotObject;

  if (skip_past_nul(f) != 0) return SbjHeader::kDamaged;

  // At most 16 characters; a NUL ends the driver ID earlier.
  char id[lis_entry::kIdSize];
  size_t n = 0;
  int c;
  while (n < lis_entry::kIdSize && (c = dos::file_getc(f)) > 0) id[n++] = char(c);

  if (length >= kSizeLimit) return SbjHeader::kTooLarge;
  if (dos::file_seek(f, 0, dos::kSeekSet) != 0) return SbjHeader::kNotObject;
  entry->set_size(int32_t(length));
  entry->set_driver_id(id, n);
  return SbjHeader::kOk;
}

}  // namespace bankman
