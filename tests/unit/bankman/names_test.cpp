// The names a run derives from its arguments.
#include <gtest/gtest.h>

#include "bankman/names.h"
#include "tests/support/case_name.h"

namespace bankman {
namespace {

struct NameCase {
  const char* what;
  const char* argument;
  const char* library;  // library_path
  const char* object;   // object_name
  const char* added;    // added_file_path
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, DerivedFromTheDosParts) {
  char library[kDosPathMax + 1], object[kObjectNameMax + 1], added[kDosPathMax + 1];
  library_path(GetParam().argument, library);
  object_name(GetParam().argument, object);
  added_file_path(GetParam().argument, added);
  EXPECT_STREQ(library, GetParam().library);
  EXPECT_STREQ(object, GetParam().object);
  EXPECT_STREQ(added, GetParam().added);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Names,
    ::testing::Values(NameCase{"plain", "music", "music.lis", "music.sbj", "music.sbj"},
                      NameCase{"extension replaced", "song.mml", "song.lis", "song.sbj", "song.sbj"},
                      NameCase{"drive and folders", "c:\\work\\song", "c:\\work\\song.lis", "song.sbj",
                               "c:\\work\\song.sbj"},
                      NameCase{"long name cut", "SUB/VeryLongName.X", "SUB/VeryLong.lis", "VeryLong.sbj",
                               "SUB/VeryLong.sbj"},
                      // the name is cut at 8, not at a dot
                      NameCase{"dots in the name", "a.b.c", "a.b.lis", "a.b.sbj", "a.b.sbj"},
                      NameCase{"empty", "", ".lis", ".sbj", ".sbj"},
                      // 0x95 0x5C is one Shift-JIS character, not a backslash.
                      NameCase{"double-byte character ending in 5Ch", "\x95\x5c\x95\x5c.x", "\x95\x5c\x95\x5c.lis",
                               "\x95\x5c\x95\x5c.sbj", "\x95\x5c\x95\x5c.sbj"}),
    test_support::NameFromWhat{});

TEST(TemporaryPath, OneTrailingBackslashOfTmpIsDropped) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\TEMP\\", "C:\\TEMP\\$bnktmp$.$$$"}, {"C:\\TEMP", "C:\\TEMP\\$bnktmp$.$$$"},
      {"C:\\", "C:\\$bnktmp$.$$$"},            {"C:\\T\\\\", "C:\\T\\\\$bnktmp$.$$$"},
      {"", "\\$bnktmp$.$$$"},                  {"/tmp", "/tmp\\$bnktmp$.$$$"},
      // A trailing 5Ch that ends a double-byte character stays.
      {"\x95\x5c", "\x95\x5c\\$bnktmp$.$$$"},
  };
  for (const auto& [tmp, path] : cases) EXPECT_EQ(temporary_path(tmp), path) << tmp;
  EXPECT_EQ(temporary_path(nullptr), "\\$bnktmp$.$$$");
}

}  // namespace
}  // namespace bankman
