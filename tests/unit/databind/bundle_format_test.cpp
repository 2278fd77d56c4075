// The 23-byte entry header as stored, in both directions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/record_stream.h"
#include "databind/format/bundle_format.h"

namespace databind {

namespace {

TEST(BundleHeader, FieldsStandLittleEndianWithoutGaps) {
  bundle_entry e = {0x21, 0x68F5, 0x1C65, 0x01020304, "A.TXT"};
  uint8_t out[bundle_field::kHeaderSize];
  bundle_entry_pack(&e, out);
  const uint8_t expected[] = {0x21, 0xF5, 0x68, 0x65, 0x1C, 0x04, 0x03, 0x02, 0x01, 'A', '.', 'T',
                              'X',  'T',  0,    0,    0,    0,    0,    0,    0,    0,    0};
  static_assert(sizeof expected == bundle_field::kHeaderSize);
  EXPECT_EQ(std::memcmp(out, expected, sizeof expected), 0);
  bundle_entry back;
  bundle_entry_unpack(out, &back);
  EXPECT_EQ(back.attribute, e.attribute);
  EXPECT_EQ(back.time, e.time);
  EXPECT_EQ(back.date, e.date);
  EXPECT_EQ(back.size, e.size);
  EXPECT_STREQ(back.name, "A.TXT");
}

TEST(BundleHeader, NameFieldAlwaysKeepsItsEnd) {
  bundle_entry e = {0x20, 0, 0, 0, {}};
  std::memcpy(e.name, "ABCDEFGHIJKLMN", 15);
  uint8_t out[bundle_field::kHeaderSize];
  bundle_entry_pack(&e, out);
  EXPECT_EQ(out[bundle_field::kName + 13], 0) << "a written name is cut to 13 characters and its NUL";
  // A stored name without a NUL is read as its 14 bytes, terminated.
  std::memcpy(out + bundle_field::kName, "ABCDEFGHIJKLMN", 14);
  bundle_entry back;
  bundle_entry_unpack(out, &back);
  EXPECT_STREQ(back.name, "ABCDEFGHIJKLMN");
}

TEST(BundleHeader, SizeIsSigned) {
  uint8_t out[bundle_field::kHeaderSize] = {};
  put_le32(out + bundle_field::kSize, 0xFFFFFFFF);
  bundle_entry back;
  bundle_entry_unpack(out, &back);
  EXPECT_EQ(back.size, -1);
}

}  // namespace

}  // namespace databind
