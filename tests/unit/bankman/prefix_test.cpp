// The command prefixes of file arguments.
#include <gtest/gtest.h>

#include "bankman/command_line.h"

namespace bankman {
namespace {

TEST(CommandPrefix, AtMostTwoCharactersDecide) {
  const struct {
    const char* argument;
    Prefix prefix;
    const char* text;
  } cases[] = {
      {"+song", Prefix::kAdd, "song"},           {"-song", Prefix::kDelete, "song"},
      {"*song", Prefix::kExtract, "song"},       {"-+song", Prefix::kReplace, "song"},
      {"+-song", Prefix::kReplace, "song"},      {"-*song", Prefix::kExtractDelete, "song"},
      {"*-song", Prefix::kExtractDelete, "song"}, {"song", Prefix::kError, "song"},
      {"++song", Prefix::kError, "song"},        {"--song", Prefix::kError, "song"},
      {"**song", Prefix::kError, "song"},        {"+*song", Prefix::kError, "song"},
      {"*+song", Prefix::kError, "song"},        {"-+-song", Prefix::kReplace, "-song"},
      {"+", Prefix::kAdd, ""},                   {"", Prefix::kError, ""},
      {"/x", Prefix::kError, "/x"},
  };
  for (const auto& c : cases) {
    PrefixedArgument got = split_prefix(c.argument);
    EXPECT_EQ(got.prefix, c.prefix) << c.argument;
    EXPECT_STREQ(got.text, c.text) << c.argument;
  }
}

TEST(CommandPrefix, LibraryIsTheFirstArgumentWithoutSlash) {
  const char* a[] = {"bankman", "/a", "/b", "lib", "/c", "+x"};
  char** argv = const_cast<char**>(a);
  EXPECT_EQ(library_argument(6, argv), 3);
  EXPECT_EQ(library_argument(3, argv), -1);
  EXPECT_EQ(library_argument(1, argv), -1);
}

}  // namespace
}  // namespace bankman
