// Putting the new library in place: the name always stands for the old
// library or the whole new one, and a failed copy-back keeps the new library
// in the temporary file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/e2e/bankman/bankman_fixture.h"
#include "tests/support/case_name.h"

namespace bankman_e2e {
namespace {

namespace fs = std::filesystem;

const std::string kSong = object("PIANO", "song body");
const std::string kDrum = object("DRUMS", std::string(5000, 'd'));
const std::vector<Entry> kOldEntries = {{"song.sbj", kSong}};
const std::vector<Entry> kNewEntries = {{"song.sbj", kSong}, {"drum.sbj", kDrum}};
const std::string kOld = library(kOldEntries);
const size_t kNewSize = library(kNewEntries).size();

class CopyBack : public ::testing::Test {
 protected:
  void SetUp() override {
    b.write("music.lis", kOld);
    b.write("drum.sbj", kDrum);
  }
  e2e::Result add_drum(const std::string& fault = "") const {
    return fault.empty() ? b.run({"music", "+drum"}) : b.run({"music", "+drum"}, with_env({{"DOSRT_FAULT", fault}}));
  }
  // The temporary path as the run names it.
  std::string tmp() const { return b.path("tmp").string() + "\\$bnktmp$.$$$"; }
  std::string kept() const { return "The new library for 'music.lis' is kept in '" + tmp() + "'\n"; }
  // The message with {tmp} standing for the temporary path.
  std::string expand(std::string text) const {
    size_t at = text.find("{tmp}");
    return at == std::string::npos ? text : text.replace(at, 5, tmp());
  }
  // Only the library and the object stand in the folder: no half-made file.
  void expect_no_stray_files() const {
    for (const auto& e : fs::directory_iterator(b.dir())) {
      std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "music.lis" || name == "drum.sbj" || name == "tmp" || name == "store" || name == "other.lis")
          << name;
    }
  }
  Bankman b;
};

TEST_F(CopyBack, ReplacesTheLibraryKeepingItsPermissions) {
  fs::permissions(b.path("music.lis"), fs::perms(0640));
  e2e::Result r = add_drum();
  EXPECT_EQ(r.out, Bankman::start());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(b.holds("music.lis", kNewEntries));
  EXPECT_EQ(fs::status(b.path("music.lis")).permissions(), fs::perms(0640));
  EXPECT_FALSE(b.exists("tmp/$bnktmp$.$$$"));
  expect_no_stray_files();
}

// A read-only library cannot be created over, so it stays as it was and the
// new library is kept in the temporary file.
TEST_F(CopyBack, ReadOnlyLibraryIsLeftAsItWas) {
  fs::permissions(b.path("music.lis"), fs::perms(0444));
  e2e::Result r = add_drum();
  EXPECT_EQ(r.out, Bankman::start() + "Can't creat file 'music.lis'\n" + kept());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(b.read("music.lis"), kOld);
  EXPECT_EQ(fs::status(b.path("music.lis")).permissions(), fs::perms(0444));
  EXPECT_TRUE(b.holds("tmp/$bnktmp$.$$$", kNewEntries));
  expect_no_stray_files();
}

// DOS names are case-insensitive: the library found as MUSIC.LIS is the one
// replaced, and no second library appears beside it.
TEST_F(CopyBack, LibraryOfAnotherCaseIsTheOneReplaced) {
  fs::rename(b.path("music.lis"), b.path("MUSIC.LIS"));
  EXPECT_EQ(add_drum().status, 0);
  EXPECT_TRUE(b.holds("MUSIC.LIS", kNewEntries));
  EXPECT_FALSE(fs::exists(b.path("music.lis")));
}

// With little DOS memory free the copy buffer is halved, and the copy-back
// still moves the whole library.
TEST_F(CopyBack, LittleFreeMemoryGivesASmallerBuffer) {
  for (const char* kib : {"16", "24", "40"}) {
    b.write("music.lis", kOld);
    e2e::Result r = b.run({"music", "+drum"}, with_env({{"DOSRT_MEMORY", kib}}));
    EXPECT_EQ(r.status, 0) << kib << " KiB: " << r.out << r.err;
    EXPECT_TRUE(b.holds("music.lis", kNewEntries)) << kib << " KiB";
  }
}

// A rename would put a file in the link's place: the file it points at is
// rewritten instead, and the link stays.
TEST_F(CopyBack, SymbolicLinkedLibraryIsRewrittenInPlace) {
  b.write("store/real.lis", kOld);
  fs::remove(b.path("music.lis"));
  fs::create_symlink("store/real.lis", b.path("music.lis"));
  EXPECT_EQ(add_drum().status, 0);
  EXPECT_TRUE(fs::is_symlink(b.path("music.lis")));
  EXPECT_TRUE(b.holds("store/real.lis", kNewEntries));
}

TEST_F(CopyBack, HardLinkedLibraryIsRewrittenForEveryName) {
  fs::create_hard_link(b.path("music.lis"), b.path("other.lis"));
  EXPECT_EQ(add_drum().status, 0);
  EXPECT_TRUE(b.holds("music.lis", kNewEntries));
  EXPECT_TRUE(b.holds("other.lis", kNewEntries));
}

// A new file would be this user's: another user's library is rewritten in
// place and keeps its owner.
TEST_F(CopyBack, AnotherUsersLibraryKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to give a file away";
  ASSERT_EQ(::chown(b.path("music.lis").c_str(), 65534, 65534), 0);
  EXPECT_EQ(add_drum().status, 0);
  EXPECT_TRUE(b.holds("music.lis", kNewEntries));
  struct stat st;
  ASSERT_EQ(::stat(b.path("music.lis").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
}

// Opens of a run adding drum: 1 temporary file, 2 drum checked, 3 library,
// 4 drum appended, 5 temporary file read back, 6 new library file.  Creates:
// 1 the temporary file, 2 the new library file, 3 the library itself in place.
struct FaultCase {
  const char* what;
  std::string fault;
  std::string message;  // after the "music.lis:" line; "kept" adds the kept message
  bool updated;         // the library holds the new entries afterwards
};

std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.what; }

class CopyBackFault : public CopyBack, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CopyBackFault, LibraryIsOldOrNewAndNothingIsLost) {
  const FaultCase& c = GetParam();
  e2e::Result r = add_drum(c.fault);
  if (c.updated) {
    EXPECT_EQ(r.out, Bankman::start() + expand(c.message));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(b.holds("music.lis", kNewEntries));
    EXPECT_FALSE(b.exists("tmp/$bnktmp$.$$$"));
  } else {
    EXPECT_EQ(r.out, Bankman::start() + expand(c.message) + kept());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(b.read("music.lis"), kOld);
    EXPECT_TRUE(b.holds("tmp/$bnktmp$.$$$", kNewEntries));
  }
  expect_no_stray_files();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CopyBackFault,
    ::testing::Values(
        FaultCase{"temporary file cannot be read back", "open:5",
                  "Can't read temporary file '{tmp}'\n", false},
        FaultCase{"new file cannot be opened: rewritten in place", "open:6", "", true},
        FaultCase{"folder takes no new file: rewritten in place", "create:2", "", true},
        FaultCase{"neither new file nor library can be created", "create:2,create:3", "Can't creat file 'music.lis'\n",
                  false},
        FaultCase{"disk full during the copy", "write-after:" + std::to_string(kNewSize + kNewSize / 2), "", false},
        FaultCase{"disk full on the last byte of the copy", "write-after:" + std::to_string(2 * kNewSize - 1), "",
                  false}),
    test_support::NameFromWhat{});

// In place there is no old library left to keep: the message says where the
// whole new one is.
TEST_F(CopyBack, DiskFullWhileRewritingInPlaceKeepsTheNewLibrary) {
  fs::create_hard_link(b.path("music.lis"), b.path("other.lis"));
  e2e::Result r = add_drum("write-after:" + std::to_string(kNewSize + 100));
  EXPECT_EQ(r.out, Bankman::start() + kept());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(b.holds("tmp/$bnktmp$.$$$", kNewEntries));
}

// The walk writes into the temporary file only: a full disk there ends the
// run and the library stays as it was.
TEST_F(CopyBack, DiskFullDuringTheWalkLeavesTheLibrary) {
  for (size_t allowed : {size_t(0), size_t(100), kNewSize - 1}) {
    SCOPED_TRACE(allowed);
    b.expect_fatal(add_drum("write-after:" + std::to_string(allowed)), "Can't write temporary file '" + tmp() + "'\n",
                   kOld);
  }
}

TEST_F(CopyBack, DiskFullDuringAnExtractionEndsTheRun) {
  b.expect_fatal(b.run({"music", "*song"}, with_env({{"DOSRT_FAULT", "write-after:10"}})),
                 "song.sbj: Extracting(" + std::to_string(kSong.size()) + "bytes)...\nCan't write file 'song.sbj'\n",
                 kOld);
}

// Starts bankman without waiting for it.
pid_t spawn(const Bankman& b, const std::vector<std::string>& args) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LANG=C", "DOSRT_CODEPAGE=932",
                                  "DOSRT_MACHINE=" + b.path("machine").string(), "TMP=" + b.path("tmp").string()};
  std::string exe = e2e::program("bankman").string();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(b.dir().c_str()) != 0) _exit(126);
    std::vector<char*> argv{exe.data()}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// Killed at any moment, a rebuild leaves the old library or the whole new one.
TEST(BankmanKill, LibraryIsAlwaysOldOrNew) {
  Bankman b;
  std::vector<Entry> old_entries, new_entries;
  for (int i = 0; i < 24; ++i) {
    std::string o = object("ID" + std::to_string(i), std::string(size_t(96 * 1024), char('a' + i)));
    old_entries.push_back({"obj" + std::to_string(i) + ".sbj", o});
    if (i != 0) new_entries.push_back(old_entries.back());
  }
  std::string added = object("NEW", std::string(size_t(200 * 1024), 'n'));
  new_entries.push_back({"added.sbj", added});
  const std::string old_library = library(old_entries);
  b.write("added.sbj", added);

  auto begin = std::chrono::steady_clock::now();
  b.write("music.lis", old_library);
  ASSERT_EQ(b.run({"music", "-obj0", "+added"}).status, 0);
  auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);

  std::mt19937 random(20261220);
  int old_seen = 0, new_seen = 0;
  for (int round = 0; round < 30; ++round) {
    b.write("music.lis", old_library);
    pid_t pid = spawn(b, {"music", "-obj0", "+added"});
    std::this_thread::sleep_for(std::chrono::microseconds(random() % uint64_t(whole.count() + 1)));
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    std::string now = b.read("music.lis");
    if (now == old_library) ++old_seen;
    else if (without_time(now) == library(new_entries)) ++new_seen;
    else ADD_FAILURE() << "round " << round << ": the library is neither the old nor the new one (" << now.size()
                       << " bytes)";
  }
  // Whatever a kill left behind, the next run works.
  b.write("music.lis", old_library);
  EXPECT_EQ(b.run({"music", "-obj0", "+added"}).status, 0);
  EXPECT_TRUE(b.holds("music.lis", new_entries));
  RecordProperty("old", old_seen);
  RecordProperty("new", new_seen);
}

}  // namespace
}  // namespace bankman_e2e
