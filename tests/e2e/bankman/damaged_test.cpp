// Libraries and objects that cannot be read: the run ends with a message and
// status 1, and the library is left as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/e2e/bankman/bankman_fixture.h"
#include "tests/support/case_name.h"

namespace bankman_e2e {
namespace {

const std::string kSong = object("PIANO", "song body");
const std::string kGood = library({{"song.sbj", kSong}});
const std::string kNotLibrary = "Not sound library(.lis) file 'music.lis'\n";
const std::string kDamaged = "Damaged sound library file 'music.lis'\n";

std::string with_size(int32_t size) {
  std::string lib = kGood;
  size_t at = header_text().size() + 22 + 1 + 13;
  for (int i = 0; i < 4; ++i) lib[at + size_t(i)] = char(uint32_t(size) >> (8 * i));
  return lib;
}

struct DamageCase {
  const char* what;
  std::string bytes;
  std::string message;
  int rows = -1;  // listing rows printed before the damage shows; -1: not even the listing header
};

std::ostream& operator<<(std::ostream& os, const DamageCase& c) { return os << c.what; }

const DamageCase kDamages[] = {
    {"empty file", "", kNotLibrary},
    {"shorter than 9 bytes", "Rirer\x01", kNotLibrary},
    {"other signature", "Riter" + kGood.substr(5), kNotLibrary},
    {"version 2", std::string("Rirer\x02\x00\x20\x1a", 9) + kGood.substr(9),
     "Sound library file version error(ver.2.00 ).\n"},
    {"version 0.07b", std::string("Rirer\x00\x07" "b\x1a", 9) + kGood.substr(9),
     "Sound library file version error(ver.0.07b).\n"},
    {"ends inside the header text", kGood.substr(0, 30), kDamaged},
    {"ends inside the time and reserved bytes", kGood.substr(0, header_text().size() + 10), kDamaged},
    {"ends before the first entry marker", kGood.substr(0, header_text().size() + 22), kDamaged, 0},
    {"ends inside an entry header", kGood.substr(0, header_text().size() + 22 + 20), kDamaged, 0},
    {"ends inside an object", kGood.substr(0, kGood.size() - 3), kDamaged, 0},
    {"ends before the end marker", kGood.substr(0, kGood.size() - 1), kDamaged, 1},
    {"a size past the end of the file", with_size(int32_t(kSong.size()) + 2), kDamaged, 0},
    {"a negative size", with_size(-1), kDamaged, 0},
};

class DamagedLibrary : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLibrary, ListingEndsWithStatusOne) {
  Bankman b;
  b.write("music.lis", GetParam().bytes);
  e2e::Result r = b.run({"music"});
  std::string rows = GetParam().rows < 0 ? "" : GetParam().rows == 0 ? listing({}) : listing({{"song.sbj", kSong}});
  EXPECT_EQ(r.out, Bankman::start() + rows + GetParam().message);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(b.read("music.lis"), GetParam().bytes);
}

TEST_P(DamagedLibrary, ChangeEndsWithStatusOneAndLeavesTheLibrary) {
  Bankman b;
  b.write("music.lis", GetParam().bytes);
  b.write("drum.sbj", object("DRUMS"));
  b.expect_fatal(b.run({"music", "+drum", "-song"}), GetParam().message, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Libraries, DamagedLibrary, ::testing::ValuesIn(kDamages), test_support::NameFromWhat{});

TEST(BankmanDamaged, ObjectEndingInsideItsHeaderTextEndsTheRun) {
  Bankman b;
  b.write("music.lis", kGood);
  b.write("cut.sbj", "VORX3.00 sound object and no end to this text");
  b.expect_fatal(b.run({"music", "-+song", "+cut"}), "Damaged sound object file 'cut'\n", kGood);
}

// Only a library that is not there is started anew: one that cannot be read
// is never replaced by a library of the added objects alone.
TEST(BankmanDamaged, LibraryThatCannotBeOpenedIsNotReplaced) {
  Bankman b;
  b.write("music.lis", kGood);
  b.write("drum.sbj", object("DRUMS"));
  // Opens: 1 the temporary file, 2 drum checked, 3 the library.
  b.expect_fatal(b.run({"music", "+drum"}, with_env({{"DOSRT_FAULT", "open:3"}})),
                 "Can't read library file 'music.lis'.\n", kGood);
}

// 2 GiB does not fit the signed 32-bit size: refused like an unusable file,
// and the old object of that name stays.
TEST(BankmanDamaged, ObjectOfTwoGigabytesIsRefused) {
  Bankman b;
  b.write("music.lis", kGood);
  b.write("song.sbj", object("HUGE"));
  std::filesystem::resize_file(b.path("song.sbj"), uint64_t(1) << 31);
  e2e::Result r = b.run({"music", "+song"});
  EXPECT_EQ(r.out, Bankman::start() + "Warning: 'song' is too large for a sound library (2GB or more)\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(b.holds("music.lis", {{"song.sbj", kSong}}));
}

TEST(BankmanDamaged, ExtractionFileThatCannotBeMadeEndsTheRun) {
  Bankman b;
  b.write("music.lis", kGood);
  std::filesystem::create_directory(b.path("song.sbj"));
  b.expect_fatal(b.run({"music", "*song"}), "Can't make file.\n", kGood);
}

// A listing that ends on a damaged library removes what an earlier run left
// at the temporary path, but only a plain file of this user that no run
// holds: never a link, a file with another name, a new library kept from an
// in-place rewrite (read-only) or a file a running bankman is writing.
struct LeftoverCase {
  const char* what;
  std::function<int(Bankman&)> plant;  // puts it there; an open descriptor to close afterwards, or -1
  bool removed;
};

std::ostream& operator<<(std::ostream& os, const LeftoverCase& c) { return os << c.what; }

class ListingLeftover : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(ListingLeftover, OnlyAnUnheldPlainFileIsRemoved) {
  Bankman b;
  b.write("music.lis", "not a library");
  b.write("victim", kGood);
  int held = GetParam().plant(b);
  e2e::Result r = b.run({"music"});
  if (held >= 0) ::close(held);
  EXPECT_EQ(r.out, Bankman::start() + kNotLibrary);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::filesystem::symlink_status(b.temporary()).type() == std::filesystem::file_type::not_found,
            GetParam().removed);
  EXPECT_EQ(b.read("victim"), kGood);
}

int plain_file(Bankman& b) {
  b.write("tmp/$bnktmp$.$$$", kGood);
  return -1;
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, ListingLeftover,
    ::testing::Values(
        LeftoverCase{"plain file of an earlier run", plain_file, true},
        LeftoverCase{"symbolic link to another file",
                     [](Bankman& b) {
                       std::filesystem::create_symlink(b.path("victim"), b.temporary());
                       return -1;
                     },
                     false},
        LeftoverCase{"hard link to another file",
                     [](Bankman& b) {
                       std::filesystem::create_hard_link(b.path("victim"), b.temporary());
                       return -1;
                     },
                     false},
        LeftoverCase{"new library kept from an in-place rewrite",
                     [](Bankman& b) {
                       plain_file(b);
                       std::filesystem::permissions(b.temporary(), std::filesystem::perms::owner_read);
                       return -1;
                     },
                     false},
        LeftoverCase{"file another run is writing",
                     [](Bankman& b) {
                       plain_file(b);
                       int fd = ::open(b.temporary().c_str(), O_RDWR | O_CLOEXEC);
                       ::flock(fd, LOCK_EX);
                       return fd;
                     },
                     false}),
    test_support::NameFromWhat{});

TEST(BankmanDamaged, ListingLeavesAnotherUsersLeftover) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to give a file away";
  Bankman b;
  b.write("music.lis", "not a library");
  plain_file(b);
  ASSERT_EQ(::chown(b.temporary().c_str(), 65534, 65534), 0);
  EXPECT_EQ(b.run({"music"}).status, 1);
  EXPECT_EQ(b.read("tmp/$bnktmp$.$$$"), kGood);
}

}  // namespace
}  // namespace bankman_e2e
