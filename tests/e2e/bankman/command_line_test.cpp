// The banner, the usage, the library argument and the command prefixes.
#include <gtest/gtest.h>

#include "tests/e2e/bankman/bankman_fixture.h"
#include "tests/support/case_name.h"

namespace bankman_e2e {
namespace {

TEST(BankmanCommandLine, WithoutArgumentsPrintsUsage) {
  Bankman b;
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/x"}, {"/a", "/b"}}) {
    e2e::Result r = b.run(args);
    EXPECT_EQ(r.out, kBanner + kUsage) << args.size() << " options";
    EXPECT_EQ(r.status, 0);
  }
}

struct LibraryArgumentCase {
  const char* what;
  std::vector<std::string> args;
  std::string path;  // the library path the run names
};

std::ostream& operator<<(std::ostream& os, const LibraryArgumentCase& c) { return os << c.path; }

class LibraryArgument : public ::testing::TestWithParam<LibraryArgumentCase> {};

TEST_P(LibraryArgument, ExtensionIsAlwaysLis) {
  Bankman b;
  e2e::Result r = b.run(GetParam().args);
  EXPECT_EQ(r.out, Bankman::start(GetParam().path) + "Can't read library file '" + GetParam().path + "'.\n");
  EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, LibraryArgument,
                         ::testing::Values(LibraryArgumentCase{"no extension", {"music"}, "music.lis"},
                                           LibraryArgumentCase{"other extension", {"music.dat"}, "music.lis"},
                                           LibraryArgumentCase{"lis extension", {"music.lis"}, "music.lis"},
                                           LibraryArgumentCase{"after an option", {"/opt", "MUSIC"}, "MUSIC.lis"},
                                           LibraryArgumentCase{"long name in a folder", {"sub\\verylongname.x"},
                                                               "sub\\verylong.lis"},
                                           LibraryArgumentCase{"empty extension", {"sub/music."}, "sub/music.lis"}),
                         test_support::NameFromWhat{});

struct PrefixErrorCase {
  const char* what;
  std::string argument;
  std::string printed;  // the text after the prefix characters
};

std::ostream& operator<<(std::ostream& os, const PrefixErrorCase& c) { return os << c.argument; }

class PrefixError : public ::testing::TestWithParam<PrefixErrorCase> {};

// A dropped argument leaves the lists empty, so the run lists the library.
TEST_P(PrefixError, ArgumentIsDroppedAndRunGoesOn) {
  Bankman b;
  e2e::Result r = b.run({"music", GetParam().argument});
  EXPECT_EQ(r.out, kBanner + "Command prefix error: " + GetParam().printed + "\nmusic.lis:\nCan't read library file 'music.lis'.\n");
  EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, PrefixError,
                         ::testing::Values(PrefixErrorCase{"no prefix", "song", "song"},
                                           PrefixErrorCase{"plus plus", "++song", "song"},
                                           PrefixErrorCase{"minus minus", "--song", "song"},
                                           PrefixErrorCase{"star star", "**song", "song"},
                                           PrefixErrorCase{"plus star", "+*song", "song"},
                                           PrefixErrorCase{"star plus", "*+song", "song"},
                                           PrefixErrorCase{"three plus", "+++song", "+song"},
                                           PrefixErrorCase{"slash after the library", "/x", "/x"}),
                         test_support::NameFromWhat{});

TEST(BankmanCommandLine, PrefixErrorsAmongCommandsKeepTheirOrder) {
  Bankman b;
  b.write("song.sbj", object("PIANO"));
  e2e::Result r = b.run({"music", "x", "+song", "++y"});
  EXPECT_EQ(r.out, kBanner + "Command prefix error: x\nCommand prefix error: y\nmusic.lis:\nNew library file.\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(b.holds("music.lis", {{"song.sbj", object("PIANO")}}));
}

// A shell glob can hand over thousands of file arguments.
TEST(BankmanCommandLine, ThousandsOfArgumentsAreTaken) {
  Bankman b;
  b.write("song.sbj", object("PIANO"));
  std::vector<std::string> args{"music", "+song"};
  for (int i = 0; i < 3000; ++i) args.push_back("-gone" + std::to_string(i));
  e2e::Result r = b.run(args);
  EXPECT_EQ(r.out, Bankman::start() + "New library file.\n");
  EXPECT_TRUE(b.holds("music.lis", {{"song.sbj", object("PIANO")}}));
}

}  // namespace
}  // namespace bankman_e2e
