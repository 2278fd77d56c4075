#include "bankman/format/sbj_reader.h"

#include <cstdint>
#include <cstring>

#include "common/record_stream.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

constexpr char kSignature[] = "VORX3.00 sound object";
constexpr size_t kSignatureSize = sizeof kSignature - 1;
static_assert(kSignatureSize == 21);
constexpr int64_t kSizeLimit = int64_t(1) << 31;

}  // namespace

SbjHeader sbj_read_header(dos::File* f, lis_entry* entry) {
  RecordStream in(f);
  int64_t length = in.length();
  if (length < 0 || !in.seek(0)) return SbjHeader::kNotObject;

  char signature[kSignatureSize];
  if (!in.bytes(signature, kSignatureSize) || std::memcmp(signature, kSignature, kSignatureSize) != 0)
    return SbjHeader::kNotObject;

  if (!in.skip_text()) return SbjHeader::kDamaged;

  // At most 16 characters; a NUL ends the driver ID earlier.
  char id[lis_entry::kIdSize];
  size_t n = 0;
  uint8_t c;
  while (n < lis_entry::kIdSize && in.u8(&c) && c != 0) id[n++] = char(c);

  if (length >= kSizeLimit) return SbjHeader::kTooLarge;
  if (!in.seek(0)) return SbjHeader::kNotObject;
  entry->set_size(int32_t(length));
  entry->set_driver_id(id, n);
  return SbjHeader::kOk;
}

}  // namespace bankman
