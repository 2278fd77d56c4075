// The temporary file: where it goes, and that nobody else's file or link can
// stand in for it.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

// A read-only file there is a new library kept while the library was written
// over in place, maybe its only complete copy: no later run empties it.
TEST_F(TemporaryFile, KeptNewLibraryIsNotTakenOver) {
  b.write("tmp/$bnktmp$.$$$", "the only copy of a new library");
  fs::permissions(b.temporary(), fs::perms::owner_read);
  expect_refused(b.run({"music", "+drum"}));
  EXPECT_EQ(b.read("tmp/$bnktmp$.$$$"), "the only copy of a new library");
}

// A leftover file of this user from an earlier run is simply reused.
TEST_F(TemporaryFile, LeftoverFileOfAnEarlierRunIsOverwritten) {
  b.write("tmp/$bnktmp$.$$$", std::string(100000, 'x'));
  e2e::Result r = b.run({"music", "+drum"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(b.holds("music.lis", {{"song.sbj", kSong}, {"drum.sbj", object("DRUMS")}}));
  EXPECT_FALSE(b.exists("tmp/$bnktmp$.$$$"));
}

// How the run holding the temporary file ends.
enum class Holder { kRemovesIt, kLeavesIt, kKeepsIt };

class TemporaryFileInUse : public TemporaryFile, public ::testing::WithParamInterface<Holder> {};

// A second run sharing TMP waits for the first, with a note on standard
// error, and then goes on with what the first one left: nothing, a leftover
// it takes over, or a kept library it must not touch.
TEST_P(TemporaryFileInUse, SecondRunWaitsForTheFirst) {
  b.write("tmp/$bnktmp$.$$$", "another run's half-written library");
  int fd = ::open(b.temporary().c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  pid_t pid = b.spawn({"music", "+drum"}, "err.txt");
  const std::string note = "dosrt: waiting for the temporary file " + b.temporary() + ", in use by another run\n";
  for (int i = 0; i < 5000 && b.read("err.txt") != note; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(b.read("err.txt"), note);
  int status;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the second run did not wait";
  EXPECT_EQ(b.read("music.lis"), kOld);

  if (GetParam() == Holder::kRemovesIt) fs::remove(b.temporary());
  if (GetParam() == Holder::kKeepsIt) fs::permissions(b.temporary(), fs::perms::owner_read);
  ::close(fd);
  int ended = Bankman::wait_for(pid);
  if (GetParam() == Holder::kKeepsIt) {
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(b.read("music.lis"), kOld);
    EXPECT_EQ(b.read("tmp/$bnktmp$.$$$"), "another run's half-written library");
  } else {
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(b.holds("music.lis", {{"song.sbj", kSong}, {"drum.sbj", object("DRUMS")}}));
    EXPECT_FALSE(b.exists("tmp/$bnktmp$.$$$"));
  }
}

INSTANTIATE_TEST_SUITE_P(Holders, TemporaryFileInUse,
                         ::testing::Values(Holder::kRemovesIt, Holder::kLeavesIt, Holder::kKeepsIt),
                         [](const auto& info) {
                           return std::string(info.param == Holder::kRemovesIt ? "RemovesIt"
                                              : info.param == Holder::kLeavesIt ? "LeavesIt"
                                                                                 : "KeepsIt");
                         });

// Rebuilds of different libraries started together with one TMP all end
// well, each with its own new library.
TEST(BankmanSharedTmp, RebuildsStartedTogetherAllSucceed) {
  Bankman b;
  constexpr int kRuns = 4;
  std::vector<std::vector<Entry>> wanted(kRuns);
  for (int i = 0; i < kRuns; ++i) {
    std::string lib = "lib" + std::to_string(i);
    std::string big = object("BIG", std::string(size_t(512 * 1024), char('a' + i)));
    b.write(lib + ".lis", library({{"big.sbj", big}}));
    b.write("add" + std::to_string(i) + ".sbj", object("ADD" + std::to_string(i)));
    wanted[size_t(i)] = {{"big.sbj", big}, {"add" + std::to_string(i) + ".sbj", object("ADD" + std::to_string(i))}};
  }
  for (int round = 0; round < 5; ++round) {
    std::vector<pid_t> runs;
    for (int i = 0; i < kRuns; ++i) runs.push_back(b.spawn({"lib" + std::to_string(i), "-+add" + std::to_string(i)}));
    for (int i = 0; i < kRuns; ++i) {
      EXPECT_EQ(Bankman::wait_for(runs[size_t(i)]), 0) << "round " << round << ", run " << i;
      EXPECT_TRUE(b.holds("lib" + std::to_string(i) + ".lis", wanted[size_t(i)])) << "round " << round;
    }
    EXPECT_FALSE(b.exists("tmp/$bnktmp$.$$$"));
  }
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
