// The library entry header: fields at their offsets, little-endian size.
#include <gtest/gtest.h>

#include <cstring>

#include "bankman/format/lis_entry.h"

namespace bankman {
namespace {

TEST(LisEntry, FieldsSitAtTheirOffsets) {
  lis_entry e{};
  std::memset(e.bytes, 0xEE, sizeof e.bytes);
  e.set_name("theme.sbj");
  e.set_size(0x01020304);
  e.set_driver_id("SIXTEENCHARSIDXY-cut", 20);
  const uint8_t expected[33] = {'t', 'h', 'e', 'm', 'e', '.', 's', 'b', 'j', 0, 0, 0, 0, 4, 3, 2, 1,
                                'S', 'I', 'X', 'T', 'E', 'E', 'N', 'C', 'H', 'A', 'R', 'S', 'I', 'D', 'X', 'Y'};
  EXPECT_EQ(std::memcmp(e.bytes, expected, 33), 0);
  char id[lis_entry::kIdSize + 1];
  e.driver_id(id);
  EXPECT_STREQ(id, "SIXTEENCHARSIDXY");
  EXPECT_EQ(e.size(), 0x01020304);
}

TEST(LisEntry, NamesAndSizesReadBack) {
  lis_entry e{};
  e.set_size(-1);
  EXPECT_EQ(e.size(), -1);
  EXPECT_EQ(e.bytes[13] & e.bytes[14] & e.bytes[15] & e.bytes[16], 0xFF);
  // A name field without its NUL reads as its 13 bytes, never further.
  std::memset(e.bytes, 'n', lis_entry::kNameSize);
  char name[lis_entry::kNameSize + 1];
  e.name(name);
  EXPECT_EQ(std::strlen(name), 13u);
  e.set_name("a-name-longer-than-twelve");
  e.name(name);
  EXPECT_STREQ(name, "a-name-longe");
  e.set_driver_id("ID", 2);
  char id[lis_entry::kIdSize + 1];
  e.driver_id(id);
  EXPECT_STREQ(id, "ID");
}

}  // namespace
}  // namespace bankman
