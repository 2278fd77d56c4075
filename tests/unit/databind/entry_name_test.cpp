// Which stored names may become files, and how targets are joined, with the
// Shift-JIS rule for a 5Ch that is the second byte of a character.
#include <gtest/gtest.h>

#include <string>

#include "databind/entry_name.h"

namespace databind {

namespace {

// 表 (95 5C) and ソ (83 5C) end in a byte that looks like a backslash.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

TEST(EntryName, PlainNamesOnly) {
  struct Case {
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {"A.TXT", true},       {"readme", true},     {kHyo + ".txt", true},  {kSo, true},
      {"...", true},         {".hidden", true},    {"", false},            {".", false},
      {"..", false},         {"../x", false},      {"..\\x", false},       {"/etc", false},
      {"\\x", false},        {"a/b", false},       {"a\\b", false},        {"C:x", false},
      {"x:", false},         {kHyo + "\\", false}, {kSo + "/b", false},
      // A lead byte takes no "/" or ":" as its second byte.
      {"\x81/pwned", false}, {"\x81:x", false},  {"\xE0../x", false},    {"\x81", true},
  };
  for (const Case& c : cases) EXPECT_EQ(entry_name_is_plain(c.name.c_str()), c.plain) << c.name;
}

TEST(EntryName, TargetGetsOneSeparator) {
  struct Case {
    std::string dir, expected;
  };
  const Case cases[] = {
      {"", "a.txt"},
      {"out", "out\\a.txt"},
      {"out\\", "out\\a.txt"},
      {"out/", "out/a.txt"},
      {"c:", "c:\\a.txt"},
      // The folder ends in a double-byte character, not in a backslash.
      {"d\\" + kHyo, "d\\" + kHyo + "\\a.txt"},
      {kSo + "\\", kSo + "\\a.txt"},
  };
  for (const Case& c : cases) {
    char out[64];
    ASSERT_EQ(extract_target(out, sizeof out, c.dir.c_str(), "a.txt"), 0) << c.dir;
    EXPECT_EQ(std::string(out), c.expected) << c.dir;
  }
}

TEST(EntryName, TargetThatDoesNotFitIsRefused) {
  char out[12];
  EXPECT_EQ(extract_target(out, sizeof out, "out", "abcdefg"), 0);  // 11 characters and the NUL
  EXPECT_EQ(extract_target(out, sizeof out, "out", "abcdefgh"), -1);
}

}  // namespace

}  // namespace databind
