// The text routines: configuration cleanup, character search, backslashes, numbers.
#include <gtest/gtest.h>

#include <string>

#include "common/support.h"

namespace {

std::string cleaned(std::string text) {
  text.resize(text.size() + 1);
  clean_config_text(text.data());
  return text.c_str();
}

TEST(CleanConfigText, DropsBlanksOutsideQuotesAndEndsAtComment) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"  key = 12 ; comment", "key=12"},
      {"\"a;b\" c", "a;bc"},
      {"x\"y z", "xy z"},
      {"; all comment", ""},
      {"a = \"b c\" ; d", "a=b c"},
      {"a\"\"b c", "abc"},
      {"\t1:\tSSG(0)\n", "1:SSG(0)"},
      {"x\" y ;\tz\n", "x y ;\tz\n"},
      {"a\rb\x01 c", "a\rb\x01" "c"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cleaned(c.in), c.out) << c.in;
}

TEST(CleanConfigText, LongTextIsCutAt255Characters) {
  std::string text(300, 'x');
  std::string out = cleaned(text);
  EXPECT_EQ(out, std::string(255, 'x'));
  // Blanks dropped by the cleanup do not count toward the limit.
  EXPECT_EQ(cleaned(std::string(400, ' ') + "abc"), "abc");
}

TEST(CharSearch, FirstAndLastPositions) {
  EXPECT_EQ(char_index("a=b=c", '='), 2);
  EXPECT_EQ(char_last_index("a=b=c", '='), 4);
  EXPECT_EQ(char_index("a=b=c", 'a'), 1);
  EXPECT_EQ(char_last_index("a=b=c", 'c'), 5);
  for (char absent : {'x', '\0'}) {
    EXPECT_EQ(char_index("a=b=c", absent), -1);
    EXPECT_EQ(char_last_index("a=b=c", absent), -1);
  }
  EXPECT_EQ(char_index("", 'a'), -1);
  EXPECT_EQ(char_last_index("", 'a'), -1);
}

TEST(Backslash, StripAndAdd) {
  struct Case { const char* in; const char* stripped; const char* added; };
  const Case cases[] = {
      {"C:\\DIR\\\\", "C:\\DIR\\", "C:\\DIR\\\\"},
      {"C:\\DIR", "C:\\DIR", "C:\\DIR\\"},
      {"C:\\DIR\\", "C:\\DIR", "C:\\DIR\\"},
      {"", "", "\\"},
      {"a/", "a/", "a/\\"},
      // The last character is the double-byte "表" (95h 5Ch): no backslash.
      {"C:\\\x95\x5c", "C:\\\x95\x5c", "C:\\\x95\x5c\\"},
      {"C:\\\x95\x5c\\", "C:\\\x95\x5c", "C:\\\x95\x5c\\"},
  };
  for (const Case& c : cases) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    strip_backslash(buf);
    EXPECT_STREQ(buf, c.stripped) << c.in;
    std::snprintf(buf, sizeof buf, "%s", c.in);
    add_backslash(buf);
    EXPECT_STREQ(buf, c.added) << c.in;
  }
}

TEST(ParseNumber, SuffixesSignsAndJunk) {
  struct Case { const char* in; uint16_t value; };
  const Case cases[] = {
      {"1010b", 10},     {"ffh", 255},     {"1 0 H", 16},   {"12345H", 0x2345}, {"1G2H", 0x102},
      {"-5", 65531},     {"70000", 70000 - 65536},          {"65535", 65535},   {"-65536", 0},
      {"5x", 0},         {"0x10", 0},      {"", 0},         {"B", 0},           {"H", 0},
      {"3;5", 3},        {"12X5", 12},     {"+7", 7},       {"\"1 2\"", 1},    {"1BH", 0x1B},
      {"12b", 2},        {"11111111111111111b", 0xFFFF},    {"10000000000000000b", 0},
      {"abcdefh", 0xCDEF},                 {"x5", 0},       {"--5", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_number(c.in), c.value) << c.in;
}

TEST(ParseNumber, LeavesItsTextAloneAndReadsPastLongBlanks) {
  char text[] = " 1 0 h ; x";
  parse_number(text);
  EXPECT_STREQ(text, " 1 0 h ; x");
  EXPECT_EQ(parse_number((std::string(300, ' ') + "42").c_str()), 42);
}

}  // namespace
