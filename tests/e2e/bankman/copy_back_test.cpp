// Putting the new library in place: the name always stands for the old
// library or the whole new one, and a failed copy-back keeps the new library
// in the temporary file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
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
      EXPECT_TRUE(name == "music.lis" || name == "drum.sbj" || name == "tmp" || name == "store" || name == "other.lis" || name == "loop.lis")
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

// Where the library's name leads, and how it is replaced there.
struct LinkCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> links;  // symbolic links: name, what it names
  std::string library;                                      // the library argument
  std::string file;                                         // the file that holds the library
  bool hard_link = false;                                   // file also has the name other.lis
};

std::ostream& operator<<(std::ostream& os, const LinkCase& c) { return os << c.what; }

class CopyBackThroughLinks : public CopyBack, public ::testing::WithParamInterface<LinkCase> {
 protected:
  void SetUp() override {
    const LinkCase& c = GetParam();
    fs::remove(b.path("music.lis"));
    b.write("drum.sbj", kDrum);
    b.write(c.file, kOld);
    for (const auto& [name, target] : c.links) {
      fs::create_directories(b.path(name).parent_path());
      fs::create_symlink(target, b.path(name));
    }
    if (c.hard_link) fs::create_hard_link(b.path(c.file), b.path("other.lis"));
  }
  ino_t inode(const std::string& file) const {
    struct stat st;
    return ::stat(b.path(file).c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

// A symbolic link stays a link and the file it names is replaced by a
// rename in its own folder; a file with other hard links is written over in
// place, so that every name sees the new library.
TEST_P(CopyBackThroughLinks, FileTheNameStandsForIsReplaced) {
  const LinkCase& c = GetParam();
  ino_t before = inode(c.file);
  e2e::Result r = b.run({c.library, "+drum"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(b.holds(c.file, kNewEntries));
  for (const auto& [name, target] : c.links) {
    EXPECT_TRUE(fs::is_symlink(b.path(name))) << name;
    EXPECT_EQ(fs::read_symlink(b.path(name)), target) << name;
  }
  if (c.hard_link) {
    EXPECT_TRUE(b.holds("other.lis", kNewEntries));
  }
  EXPECT_EQ(inode(c.file) == before, c.hard_link) << "replaced in place, or by a rename";
  EXPECT_FALSE(b.exists("tmp/$bnktmp$.$$$"));
  for (const char* folder : {".", "store", "sub"}) {
    if (!fs::is_directory(b.path(folder))) continue;
    for (const auto& e : fs::directory_iterator(b.path(folder)))
      EXPECT_EQ(e.path().filename().string().find(".lis-"), std::string::npos) << e.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, CopyBackThroughLinks,
    ::testing::Values(LinkCase{"link into another folder", {{"music.lis", "store/real.lis"}}, "music", "store/real.lis"},
                      LinkCase{"chain of links",
                               {{"music.lis", "middle.lis"}, {"middle.lis", "store/real.lis"}},
                               "music",
                               "store/real.lis"},
                      LinkCase{"link relative to its own folder", {{"sub/music.lis", "../store/real.lis"}}, "sub\\music",
                               "store/real.lis"},
                      LinkCase{"hard link", {}, "music", "music.lis", true},
                      LinkCase{"link to a file with another hard link", {{"music.lis", "store/real.lis"}}, "music",
                               "store/real.lis", true}),
    test_support::NameFromWhat{});

// A link that names no file (it dangles, or links go round in a circle) is
// a library that is there but cannot be read: it is left alone.
TEST_F(CopyBack, LinkThatNamesNoFileIsLeftAlone) {
  const std::vector<std::pair<std::string, std::string>> cases[] = {{{"music.lis", "store/real.lis"}},
                                                                     {{"music.lis", "loop.lis"}, {"loop.lis", "music.lis"}}};
  for (const auto& links : cases) {
    SCOPED_TRACE(links.back().second);
    for (const char* name : {"music.lis", "loop.lis"}) fs::remove(b.path(name));
    for (const auto& [name, target] : links) fs::create_symlink(target, b.path(name));
    b.expect_fatal(add_drum(), "Can't read library file 'music.lis'.\n", "");
    EXPECT_EQ(fs::read_symlink(b.path("music.lis")), links.front().second);
    expect_no_stray_files();
  }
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

bool read_only(const fs::path& p) { return (fs::status(p).permissions() & fs::perms::owner_write) == fs::perms::none; }

// Opens of a run adding drum: 1 temporary file, 2 drum checked, 3 library,
// 4 drum appended, 5 temporary file read back.  Creates: 1 the temporary
// file, 2 the library's replacement.
struct FaultCase {
  const char* what;
  std::string fault;
  std::string message;  // after the "music.lis:" line, before the kept message
};

std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.what; }

class CopyBackFault : public CopyBack, public ::testing::WithParamInterface<FaultCase> {};

// Whatever fails, the library is the old one and the complete new one stays
// in the temporary file.
TEST_P(CopyBackFault, LibraryIsOldAndTheNewOneIsKept) {
  const FaultCase& c = GetParam();
  e2e::Result r = add_drum(c.fault);
  EXPECT_EQ(r.out, Bankman::start() + expand(c.message) + kept());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(b.read("music.lis"), kOld);
  EXPECT_TRUE(b.holds("tmp/$bnktmp$.$$$", kNewEntries));
  expect_no_stray_files();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CopyBackFault,
    ::testing::Values(
        FaultCase{"temporary file cannot be read back", "open:5", "Can't read temporary file '{tmp}'\n"},
        FaultCase{"replacement cannot be created", "create:2", "Can't creat file 'music.lis'\n"},
        FaultCase{"replacement cannot be created, then the disk fills",
                  "create:2,write-after:" + std::to_string(kNewSize + 100), "Can't creat file 'music.lis'\n"},
        FaultCase{"disk full during the copy", "write-after:" + std::to_string(kNewSize + kNewSize / 2),
                  "Can't write file 'music.lis'\n"},
        FaultCase{"disk full on the last byte of the copy", "write-after:" + std::to_string(2 * kNewSize - 1),
                  "Can't write file 'music.lis'\n"}),
    test_support::NameFromWhat{});

// Written over in place, the disk must take the whole new library before its
// first byte is written: where it does not, the library stays as it was and
// the new one is an ordinary leftover in the temporary file.
TEST_F(CopyBack, DiskFullBeforeRewritingInPlaceLeavesTheLibrary) {
  fs::create_hard_link(b.path("music.lis"), b.path("other.lis"));
  e2e::Result r = add_drum("write-after:" + std::to_string(kNewSize + 100));
  EXPECT_EQ(r.out, Bankman::start() + "Can't write file 'music.lis'\n" + kept());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(b.read("music.lis"), kOld);
  EXPECT_EQ(b.read("other.lis"), kOld);
  EXPECT_TRUE(b.holds("tmp/$bnktmp$.$$$", kNewEntries));
  EXPECT_FALSE(read_only(b.temporary()));
  EXPECT_EQ(r.err.find("incomplete"), std::string::npos) << r.err;
}

// A write that fails once the rewrite has begun (no reservation foresees an
// I/O error) leaves a library that is neither: standard error says so and
// names the complete copy, on the disk and read-only, so that no later run
// empties it.  The message on standard output is that of every failed write.
TEST_F(CopyBack, WriteFailingMidRewriteSaysTheLibraryIsIncomplete) {
  fs::create_hard_link(b.path("music.lis"), b.path("other.lis"));
  e2e::Result r;
  // The first write that fails the copy-back rather than the temporary file.
  for (int n = 1; n < 100 && r.out.find("Can't write file 'music.lis'") == std::string::npos; ++n) {
    if (fs::exists(b.temporary())) fs::permissions(b.temporary(), fs::perms::owner_all);
    fs::remove(b.temporary());
    r = add_drum("write:" + std::to_string(n));
  }
  EXPECT_EQ(r.out, Bankman::start() + "Can't write file 'music.lis'\n" + kept());
  EXPECT_EQ(r.status, 1);
  const std::string incomplete =
      "bankman: music.lis is incomplete (it was being written over in place); the complete new library is in '" +
      tmp() + "'\n";
  EXPECT_NE(r.err.find(incomplete), std::string::npos) << r.err;
  EXPECT_TRUE(b.holds("tmp/$bnktmp$.$$$", kNewEntries));
  EXPECT_TRUE(read_only(b.temporary()));
}

// A small file system of its own, mounted for one test (root only).
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, const char* size) : at_(at) {
    fs::create_directories(at);
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  uint64_t free_bytes() const {
    struct statvfs disk;
    return ::statvfs(at_.c_str(), &disk) == 0 ? uint64_t(disk.f_bavail) * disk.f_frsize : 0;
  }
  // Fills the disk up to `left` free bytes (as near as its pages allow).
  void leave_free(uint64_t left) const {
    fs::remove(at_ / "filler");
    uint64_t now = free_bytes();
    if (now <= left) return;
    int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(::posix_fallocate(fd, 0, off_t(now - left)), 0);
    ::close(fd);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// On a real full disk, a library with a second hard link, its temporary file
// on the same disk, for free space from none to more than the run needs: the
// library is always the old one (the run failing) or the new one (status 0),
// never one written over halfway.
TEST(BankmanSmallDisk, InPlaceRewriteIsOldOrNewForEveryFreeSpace) {
  Bankman b;
  SmallDisk disk(b.path("disk"), "2m");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const std::string song = object("PIANO", std::string(60000, 's'));
  const std::string drum = object("DRUMS", std::string(60000, 'd'));
  const std::string old_library = library({{"song.sbj", song}});
  e2e::Options options;
  options.cwd = "disk";
  options.env["TMP"] = b.path("disk/tmp").string();
  int torn = 0, failed = 0;
  for (uint64_t left = 0; left <= 200 * 1024; left += 8 * 1024) {
    SCOPED_TRACE(std::to_string(left) + " bytes free");
    fs::remove_all(b.path("disk/tmp"));
    for (const char* name : {"music.lis", "other.lis", "filler"}) fs::remove(b.path("disk") / name);
    b.write("disk/tmp/.keep", "");
    b.write("disk/music.lis", old_library);
    b.write("disk/drum.sbj", drum);
    fs::create_hard_link(b.path("disk/music.lis"), b.path("disk/other.lis"));
    disk.leave_free(left);
    e2e::Result r = b.run({"music", "+drum"}, options);
    const std::string now = b.read("disk/music.lis");
    const bool old = now == old_library;
    const bool whole_new = b.holds("disk/music.lis", {{"song.sbj", song}, {"drum.sbj", drum}});
    if (!old && !whole_new) ++torn;
    if (r.status != 0) ++failed;
    EXPECT_TRUE(r.status == 0 ? whole_new : old) << r.out << r.err;
    EXPECT_EQ(b.read("disk/other.lis"), now);
  }
  EXPECT_GT(failed, 0) << "the sweep never met a full disk";
  RecordProperty("torn_libraries", torn);
}

// Written over in place, a shorter library is cut to its new length.
TEST_F(CopyBack, InPlaceRewriteOfALongerLibraryIsCut) {
  b.write("music.lis", library(kNewEntries));
  fs::create_hard_link(b.path("music.lis"), b.path("other.lis"));
  EXPECT_EQ(b.run({"music", "-drum"}).status, 0);
  EXPECT_TRUE(b.holds("music.lis", kOldEntries));
  EXPECT_TRUE(b.holds("other.lis", kOldEntries));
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

// How the library's name is set up for a kill.
enum class Kind { kPlain, kSymbolicLink, kHardLink };

const char* kind_name(Kind k) {
  return k == Kind::kPlain ? "plain" : k == Kind::kSymbolicLink ? "symbolic link" : "hard link";
}

std::ostream& operator<<(std::ostream& os, Kind k) { return os << kind_name(k); }

class BankmanKill : public ::testing::TestWithParam<Kind> {};

// Killed at any moment, a rebuild leaves the old library or the whole new
// one; written over in place (a hard link), a torn library only ever comes
// with the whole new one in the temporary file, read-only.
TEST_P(BankmanKill, LibraryIsAlwaysOldOrNew) {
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
  const std::string new_library = library(new_entries);
  b.write("added.sbj", added);
  const std::string file = GetParam() == Kind::kSymbolicLink ? "store/real.lis" : "music.lis";
  auto prepare = [&] {
    fs::remove(b.temporary());
    fs::remove(b.path("music.lis"));
    fs::remove(b.path("other.lis"));
    b.write(file, old_library);
    if (GetParam() == Kind::kSymbolicLink) fs::create_symlink("store/real.lis", b.path("music.lis"));
    if (GetParam() == Kind::kHardLink) fs::create_hard_link(b.path(file), b.path("other.lis"));
  };

  // The kills fall at moments spread over the time of a whole run.
  int64_t whole = INT64_MAX;
  for (int i = 0; i < 3; ++i) {
    prepare();
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = b.spawn({"music", "-obj0", "+added"});
    ASSERT_EQ(Bankman::wait_for(pid), 0);
    whole = std::min<int64_t>(
        whole, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count());
  }

  constexpr int kRounds = 30;
  std::mt19937 random(20261220);
  int old_seen = 0, new_seen = 0, kept_seen = 0;
  for (int round = 0; round < kRounds; ++round) {
    prepare();
    int64_t moment = (round * whole + int64_t(random() % uint64_t(whole))) / kRounds;
    pid_t pid = b.spawn({"music", "-obj0", "+added"});
    std::this_thread::sleep_for(std::chrono::microseconds(moment));
    kill(pid, SIGKILL);
    Bankman::wait_for(pid);
    std::string now = b.read(file);
    if (GetParam() == Kind::kSymbolicLink) {
      EXPECT_TRUE(fs::is_symlink(b.path("music.lis"))) << "round " << round;
    }
    if (now == old_library) ++old_seen;
    else if (without_time(now) == new_library) ++new_seen;
    else if (GetParam() == Kind::kHardLink && without_time(b.read("tmp/$bnktmp$.$$$")) == new_library &&
             read_only(b.temporary()))
      ++kept_seen;
    else ADD_FAILURE() << "round " << round << ": the library is neither the old nor the new one (" << now.size()
                       << " bytes)";
  }
  // Whatever a kill left behind (a kept library aside), the next run works.
  prepare();
  EXPECT_EQ(b.run({"music", "-obj0", "+added"}).status, 0);
  EXPECT_TRUE(b.holds(file, new_entries));
  RecordProperty("old", old_seen);
  RecordProperty("new", new_seen);
  RecordProperty("kept", kept_seen);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BankmanKill, ::testing::Values(Kind::kPlain, Kind::kSymbolicLink, Kind::kHardLink),
                         [](const auto& info) { return test_support::case_name(kind_name(info.param)); });

}  // namespace
}  // namespace bankman_e2e
