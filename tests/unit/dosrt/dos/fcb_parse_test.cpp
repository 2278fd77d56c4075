// Function 29h's parse of a file name into a control block's fields, case
// by case: what each field gets, the result and how far the text is taken.
#include <gtest/gtest.h>

#include <string>

#include "dosrt/dos/fcb_parse.h"
#include "tests/support/case_name.h"

namespace {

using dosrt::dos::FcbFields;

struct ParseCase {
  const char* what;
  std::string text;
  uint8_t options;
  uint16_t code_page;
  std::string fields;  // drive byte as a digit, then name and extension
  uint8_t result;
  size_t used;
};

bool only_c(uint8_t drive) { return drive == 3; }

// Fields as the case writes them: the drive as one digit, then 11 bytes.
std::string shown(const FcbFields& f) { return std::string(1, char('0' + f[0])) + std::string(f.begin() + 1, f.end()); }

class FcbParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FcbParse, FillsTheFieldsAsDosDoes) {
  const ParseCase& c = GetParam();
  FcbFields fields{};
  const std::string before = "3OLDNAME EXT";
  fields[0] = 3;
  for (size_t i = 1; i < fields.size(); ++i) fields[i] = uint8_t(before[i]);
  size_t used = 0;
  const auto result = dosrt::dos::parse_fcb_name(c.text, c.options, c.code_page, only_c, &fields, &used);
  EXPECT_EQ(shown(fields), c.fields);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(used, c.used);
}

const std::string kKanjiName = "\x83\x5C\x83\x5C\x83\x5C\x83\x5C";  // four double-byte characters

INSTANTIATE_TEST_SUITE_P(
    Cases, FcbParse,
    ::testing::Values(
        ParseCase{"tabs and blanks before a name", "\t x.y", 0, 932, "0X       Y  ", 0, 5},
        ParseCase{"a lower-case drive", "c:abc", 0, 932, "3ABC        ", 0, 5},
        ParseCase{"a drive without a folder still fills the drive", "d:abc", 0, 932, "4ABC        ", 0xFF, 5},
        ParseCase{"a separator is taken once only", "::x", 1, 932, "0           ", 0, 1},
        ParseCase{"a blank after the separator is passed over", "= x", 1, 932, "0X          ", 0, 3},
        ParseCase{"the carriage return of a command tail ends it", "ab\r", 0, 932, "0AB         ", 0, 2},
        ParseCase{"a star in the middle ends what the field takes", "ab*cd.e*", 0, 932, "0AB??????E??", 1, 8},
        ParseCase{"a question mark is a wildcard", "a?c", 0, 932, "0A?C        ", 1, 3},
        ParseCase{"an empty extension after a dot is blank even when kept", "x.", 8, 932, "0X          ", 0, 2},
        ParseCase{"kept fields stay when the text has none", "", 0x0E, 932, "3OLDNAME EXT", 0, 0},
        ParseCase{"a given name replaces a kept one", "new", 0x0E, 932, "3NEW     EXT", 0, 3},
        ParseCase{"a double-byte character that does not fit is passed over", "A" + kKanjiName, 0, 932,
                  "0A\x83\x5C\x83\x5C\x83\x5C    ", 0, 9},
        ParseCase{"437 upper-cases its accented letters", "\x84x", 0, 437, "0\x8EX         ", 0, 2},
        ParseCase{"932 leaves a lone byte above 7Fh", "\xA6x", 0, 932, "0\xA6X         ", 0, 2}),
    test_support::NameFromWhat{});

}  // namespace
