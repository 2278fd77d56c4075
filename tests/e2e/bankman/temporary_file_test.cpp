// The temporary file: where it goes, and that nobody else's file or link can
// stand in for it.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "tests/e2e/bankman/bankman_fixture.h"
#include "tests/support/case_name.h"

namespace bankman_e2e {
namespace {

namespace fs = std::filesystem;

const std::string kSong = object("PIANO", "song body");
const std::string kOld = library({{"song.sbj", kSong}});

class TemporaryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    b.write("music.lis", kOld);
    b.write("drum.sbj", object("DRUMS"));
  }
  // The run is refused before anything is touched.
  void expect_refused(const e2e::Result& r) {
    EXPECT_EQ(r.out, Bankman::start() + "Can't creat temporary file '" + b.path("tmp").string() + "\\$bnktmp$.$$$'\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(b.read("music.lis"), kOld);
  }
  Bankman b;
};

TEST_F(TemporaryFile, PlantedSymbolicLinkIsNotFollowed) {
  b.write("victim", "precious");
  fs::create_symlink(b.path("victim"), b.temporary());
  expect_refused(b.run({"music", "+drum"}));
  EXPECT_EQ(b.read("victim"), "precious");
  EXPECT_TRUE(fs::is_symlink(b.temporary()));
}

TEST_F(TemporaryFile, DanglingSymbolicLinkCreatesNothing) {
  fs::create_symlink(b.path("nowhere"), b.temporary());
  expect_refused(b.run({"music", "+drum"}));
  EXPECT_FALSE(fs::exists(b.path("nowhere")));
}

TEST_F(TemporaryFile, AnotherUsersFileIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to give a file away";
  b.write("tmp/$bnktmp$.$$$", "theirs");
  ASSERT_EQ(::chown(b.temporary().c_str(), 65534, 65534), 0);
  expect_refused(b.run({"music", "+drum"}));
  EXPECT_EQ(b.read("tmp/$bnktmp$.$$$"), "theirs");
}

TEST_F(TemporaryFile, HardLinkedFileIsRefused) {
  b.write("mine", "linked");
  fs::create_hard_link(b.path("mine"), b.temporary());
  expect_refused(b.run({"music", "+drum"}));
  EXPECT_EQ(b.read("mine"), "linked");
}

// Two runs sharing TMP: the second one finds the file locked and leaves the
// first one's output alone.
TEST_F(TemporaryFile, FileInUseByAnotherRunIsRefused) {
  b.write("tmp/$bnktmp$.$$$", "another run's half-written library");
  int fd = ::open(b.temporary().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  expect_refused(b.run({"music", "+drum"}));
  ::close(fd);
  EXPECT_EQ(b.read("tmp/$bnktmp$.$$$"), "another run's half-written library");
}

// A leftover file of this user from an earlier run is simply reused.
TEST_F(TemporaryFile, LeftoverFileOfAnEarlierRunIsOverwritten) {
  b.write("tmp/$bnktmp$.$$$", std::string(100000, 'x'));
  e2e::Result r = b.run({"music", "+drum"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(b.holds("music.lis", {{"song.sbj", kSong}, {"drum.sbj", object("DRUMS")}}));
  EXPECT_FALSE(b.exists("tmp/$bnktmp$.$$$"));
}

struct TmpCase {
  const char* what;
  std::string tmp;
  std::string path;  // the temporary path the run uses
};

std::ostream& operator<<(std::ostream& os, const TmpCase& c) { return os << c.tmp; }

class TemporaryPath : public ::testing::TestWithParam<TmpCase> {};

// The refused create shows the path; one trailing backslash of TMP is dropped.
TEST_P(TemporaryPath, OneBackslashSeparatesTmpFromTheName) {
  Bankman b;
  b.write("TEMP/.keep", "");
  e2e::Result r = b.run({"music", "-x"}, with_env({{"TMP", GetParam().tmp},
                                                           {"DOSRT_DRIVE_C", b.dir().string()},
                                                           {"DOSRT_FAULT", "create:1"}}));
  EXPECT_EQ(r.out, Bankman::start() + "Can't creat temporary file '" + GetParam().path + "'\n");
  EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Tmp, TemporaryPath,
                         ::testing::Values(TmpCase{"folder with backslash", "C:\\TEMP\\", "C:\\TEMP\\$bnktmp$.$$$"},
                                           TmpCase{"folder", "C:\\TEMP", "C:\\TEMP\\$bnktmp$.$$$"},
                                           TmpCase{"drive root", "C:\\", "C:\\$bnktmp$.$$$"},
                                           TmpCase{"two backslashes", "TEMP\\\\", "TEMP\\\\$bnktmp$.$$$"}),
                         test_support::NameFromWhat{});

TEST(BankmanTemporaryPath, TmpOnADriveIsUsed) {
  Bankman b;
  b.write("TEMP/.keep", "");
  b.write("drum.sbj", object("DRUMS"));
  e2e::Result r = b.run({"music", "+drum"}, with_env({{"TMP", "C:\\TEMP\\"}, {"DOSRT_DRIVE_C", b.dir().string()}}));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(b.holds("music.lis", {{"drum.sbj", object("DRUMS")}}));
}

}  // namespace
}  // namespace bankman_e2e
