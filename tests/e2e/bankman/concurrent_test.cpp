// Runs that change one library at the same time: each waits for the one
// before it and works on its result, whatever TMP each has, so that no
// run's change is lost; runs that only read never wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/bankman/bankman_fixture.h"
#include "tests/support/other_run.h"

namespace bankman_e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kTrials = 20;
constexpr int kRuns = 3;

const std::string kBig = object("BIG", std::string(size_t(256 * 1024), 'b'));

// stem, k and tail as one name ("n", 2, ".sbj": "n2.sbj").
std::string numbered(const char* stem, int k, const char* tail = "") {
  std::string name = stem;
  name += std::to_string(k);
  return name += tail;
}

std::string added(int k) { return object(numbered("ADD", k), std::string(size_t(20000 + k), char('0' + k))); }

// The entries of a library as (name, object) pairs in library order, or
// nothing when it is not a whole library.
std::vector<std::pair<std::string, std::string>> entries_of(const std::string& lib) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = header_text().size() + 22;
  while (at < lib.size() && lib[at] == '\x01') {
    if (at + 34 > lib.size()) return {};
    std::string name = lib.substr(at + 1, 13);
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = size << 8 | uint8_t(lib[at + 14 + size_t(i)]);
    if (at + 34 + size > lib.size()) return {};
    out.emplace_back(name, lib.substr(at + 34, size));
    at += 34 + size;
  }
  if (at + 1 != lib.size() || lib[at] != '\0') return {};
  return out;
}

enum class Start { kExistingLibrary, kNoLibrary };

class BankmanConcurrent : public ::testing::TestWithParam<Start> {
 protected:
  Bankman b;
};

// Three runs adding one object each, started together, each with a TMP of
// its own: every addition arrives, and extracts byte for byte.
TEST_P(BankmanConcurrent, EveryRunsAdditionIsKept) {
  const bool existing = GetParam() == Start::kExistingLibrary;
  int lost = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    fs::remove(b.path("lib.lis"));
    if (existing) b.write("lib.lis", library({{"big.sbj", kBig}}));
    for (int k = 1; k <= kRuns; ++k) b.write(numbered("n", k, ".sbj"), added(k));
    std::vector<pid_t> runs;
    for (int k = 1; k <= kRuns; ++k) {
      e2e::Options options;
      options.env = {{"TMP", b.path(numbered("tmp", k)).string()}};
      fs::create_directories(b.path(numbered("tmp", k)));
      runs.push_back(e2e::spawn_in(b.dir(), e2e::program("bankman"), {"lib", numbered("+n", k)}, options));
    }
    for (pid_t pid : runs) EXPECT_EQ(e2e::wait_for(pid), 0);

    auto entries = entries_of(b.read("lib.lis"));
    std::vector<std::pair<std::string, std::string>> wanted;
    if (existing) wanted.emplace_back("big.sbj", kBig);
    for (int k = 1; k <= kRuns; ++k) wanted.emplace_back(numbered("n", k, ".sbj"), added(k));
    std::sort(entries.begin(), entries.end());
    std::sort(wanted.begin(), wanted.end());
    if (entries != wanted) ++lost;
    EXPECT_EQ(entries, wanted);

    for (int k = 1; k <= kRuns; ++k) fs::remove(b.path(numbered("n", k, ".sbj")));
    EXPECT_EQ(b.run({"lib", "*n1", "*n2", "*n3"}).status, 0);
    for (int k = 1; k <= kRuns; ++k) EXPECT_EQ(b.read(numbered("n", k, ".sbj")), added(k)) << k;
  }
  RecordProperty("trials_with_a_lost_addition", lost);
}

INSTANTIATE_TEST_SUITE_P(Starts, BankmanConcurrent, ::testing::Values(Start::kExistingLibrary, Start::kNoLibrary),
                         [](const auto& info) {
                           return std::string(info.param == Start::kExistingLibrary ? "ExistingLibrary" : "NoLibrary");
                         });

class BankmanLocked : public ::testing::Test {
 protected:
  void SetUp() override {
    b.write("music.lis", library({{"song.sbj", kSong}}));
    b.write("drum.sbj", kDrum);
  }
  std::string note() const { return "dosrt: waiting for the file music.lis, in use by another run\n"; }
  const std::string kSong = object("PIANO", "song body");
  const std::string kDrum = object("DRUMS", "drum body");
  Bankman b;
};

// A change waits, with a note, for the run that holds the library, and then
// works on what that run left; a listing does not wait.
TEST_F(BankmanLocked, ChangeWaitsForTheHolderListingDoesNot) {
  e2e::HeldLock holder(b.path("music.lis"));
  pid_t pid = b.spawn({"music", "+drum"}, "err.txt");
  EXPECT_EQ(e2e::await_text(b.path("err.txt"), note()), note());
  EXPECT_TRUE(e2e::still_running(pid)) << "the change did not wait";

  e2e::Result listed = b.run({"music"}, [] {
    e2e::Options o;
    o.timeout_seconds = 10;
    return o;
  }());
  EXPECT_EQ(listed.out, Bankman::start() + listing({{"song.sbj", kSong}}));
  EXPECT_EQ(listed.status, 0);

  // What the holder leaves is what the waiting run changes.
  b.write("music.lis", library({{"song.sbj", kSong}, {"bass.sbj", object("BASS")}}));
  holder.release();
  EXPECT_EQ(Bankman::wait_for(pid), 0);
  EXPECT_TRUE(b.holds("music.lis", {{"song.sbj", kSong}, {"bass.sbj", object("BASS")}, {"drum.sbj", kDrum}}));
}

// A run that waited for a library which another run meanwhile replaced by a
// new file (a rename) waits again, for whoever holds the new file.
TEST_F(BankmanLocked, ReplacedWhileWaitingWaitsForTheNewFile) {
  e2e::HeldLock old_holder(b.path("music.lis"));
  pid_t pid = b.spawn({"music", "+drum"}, "err.txt");
  EXPECT_EQ(e2e::await_text(b.path("err.txt"), note()), note());

  b.write("new.lis", library({{"bass.sbj", object("BASS")}}));
  fs::rename(b.path("new.lis"), b.path("music.lis"));
  e2e::HeldLock new_holder(b.path("music.lis"));
  old_holder.release();
  EXPECT_EQ(e2e::await_text(b.path("err.txt"), note() + note()), note() + note());
  EXPECT_TRUE(e2e::still_running(pid)) << "the run went on with the file it had waited for";

  new_holder.release();
  EXPECT_EQ(Bankman::wait_for(pid), 0);
  EXPECT_TRUE(b.holds("music.lis", {{"bass.sbj", object("BASS")}, {"drum.sbj", kDrum}}));
}

// A library behind a symbolic link is locked at the file the link names.
TEST_F(BankmanLocked, LinkedLibraryIsLockedAtItsTarget) {
  fs::create_directory(b.path("store"));
  fs::rename(b.path("music.lis"), b.path("store/real.lis"));
  fs::create_symlink("store/real.lis", b.path("music.lis"));
  e2e::HeldLock holder(b.path("store/real.lis"));
  pid_t pid = b.spawn({"music", "+drum"}, "err.txt");
  const std::string waiting = "dosrt: waiting for the file ./store/real.lis, in use by another run\n";
  EXPECT_EQ(e2e::await_text(b.path("err.txt"), waiting), waiting);
  EXPECT_TRUE(e2e::still_running(pid));
  holder.release();
  EXPECT_EQ(Bankman::wait_for(pid), 0);
  EXPECT_TRUE(fs::is_symlink(b.path("music.lis")));
  EXPECT_TRUE(b.holds("store/real.lis", {{"song.sbj", kSong}, {"drum.sbj", kDrum}}));
}

}  // namespace
}  // namespace bankman_e2e
