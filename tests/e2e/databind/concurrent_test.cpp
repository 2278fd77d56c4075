// Runs that change one bundle or one executable at the same time: each waits
// for the one before it and works on its result, so that no run's entries
// are lost; listing and extraction never wait.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/databind/databind_fixture.h"
#include "tests/support/other_run.h"

namespace dbt {
namespace {

constexpr int kTrials = 20;
constexpr int kRuns = 2;
constexpr int kFilesPerRun = 6;

// stem, k and tail as one name ("d", 2, ""): "d2".
std::string numbered(const char* stem, int k, const char* tail = "") {
  std::string name = stem;
  name += std::to_string(k);
  return name += tail;
}

// The files run k bundles, by name.
std::map<std::string, std::string> files_of(int run) {
  std::map<std::string, std::string> files;
  for (int i = 0; i < kFilesPerRun; ++i) {
    std::string name = numbered("F", run * 10 + i, ".TXT");
    files[name] = std::string(size_t(30000 + 1000 * i), char('a' + run * kFilesPerRun + i));
  }
  return files;
}

// The entries of a bundle library as (name, contents), or nothing when it is
// not a whole library.
std::vector<std::pair<std::string, std::string>> entries_of(const std::string& lib) {
  std::vector<std::pair<std::string, std::string>> out;
  if (lib.compare(0, 4, "Db2\x1A") != 0) return {};
  size_t at = 4;
  while (at < lib.size() && lib[at] == '\x01') {
    if (at + 24 > lib.size()) return {};
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = size << 8 | uint8_t(lib[at + 6 + size_t(i)]);
    std::string name = lib.substr(at + 10, 14);
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    if (at + 24 + size > lib.size()) return {};
    out.emplace_back(name, lib.substr(at + 24, size));
    at += 24 + size;
  }
  if (at + 1 != lib.size() || lib[at] != '\0') return {};
  return out;
}

e2e::Options in_utc() {
  e2e::Options options;
  options.env = {{"TZ", "UTC"}};
  return options;
}

pid_t spawn(const e2e::Scratch& scratch, const std::vector<std::string>& args, const std::string& err_file = "") {
  return e2e::spawn_in(scratch.dir(), e2e::program("databind"), args, in_utc(),
                       err_file.empty() ? fs::path() : scratch.path(err_file));
}

enum class Start { kExistingLibrary, kNoLibrary };

class DatabindConcurrent : public DatabindTest, public ::testing::WithParamInterface<Start> {};

// Two runs bundling a folder each into one library, started together: every
// entry of both arrives whole and extracts byte for byte.
TEST_P(DatabindConcurrent, EveryRunsEntriesAreKept) {
  const bool existing = GetParam() == Start::kExistingLibrary;
  const std::string kOld = "old entry";
  for (int k = 1; k <= kRuns; ++k)
    for (const auto& [name, bytes] : files_of(k)) scratch.write(numbered("d", k, "/") + name, bytes);
  int lost = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    fs::remove(scratch.path("lib.dat"));
    fs::remove_all(scratch.path("out"));
    fs::create_directory(scratch.path("out"));
    if (existing) scratch.write("lib.dat", library({entry(0x20, 1, 2, "old.txt", kOld)}));
    std::vector<pid_t> runs;
    for (int k = 1; k <= kRuns; ++k) runs.push_back(spawn(scratch, {"a", "lib.dat", numbered("d", k, "\\*.txt")}));
    for (pid_t pid : runs) EXPECT_EQ(e2e::wait_for(pid), 0);

    std::vector<std::pair<std::string, std::string>> wanted;
    if (existing) wanted.emplace_back("old.txt", kOld);
    for (int k = 1; k <= kRuns; ++k)
      for (const auto& [name, bytes] : files_of(k)) wanted.emplace_back(name, bytes);
    auto entries = entries_of(scratch.read("lib.dat"));
    std::sort(entries.begin(), entries.end());
    std::sort(wanted.begin(), wanted.end());
    if (entries != wanted) ++lost;
    EXPECT_TRUE(entries == wanted) << entries.size() << " entries";

    EXPECT_EQ(run({"x", "lib.dat", "out"}).status, 0);
    for (const auto& [name, bytes] : wanted) EXPECT_TRUE(scratch.read("out/" + name) == bytes) << name;
  }
  RecordProperty("trials_with_a_lost_entry", lost);
}

INSTANTIATE_TEST_SUITE_P(Starts, DatabindConcurrent, ::testing::Values(Start::kExistingLibrary, Start::kNoLibrary),
                         [](const auto& info) {
                           return std::string(info.param == Start::kExistingLibrary ? "ExistingLibrary" : "NoLibrary");
                         });

const std::string kExe = "MZ" + std::string(3000, '\x90');

// Two bindings of one executable started together: both bundles follow one
// after the other, each trailer with the length before it.
TEST_F(DatabindTest, BindingsStartedTogetherFollowEachOther) {
  const std::string lib1 = library({entry(0x20, 1, 2, "a.txt", std::string(200000, 'a'))});
  const std::string lib2 = library({entry(0x20, 1, 2, "b.txt", std::string(150000, 'b'))});
  scratch.write("one.dat", lib1);
  scratch.write("two.dat", lib2);
  int torn = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    scratch.write("prog.exe", kExe);
    pid_t first = spawn(scratch, {"e", "prog.exe", "one.dat"});
    pid_t second = spawn(scratch, {"e", "prog.exe", "two.dat"});
    EXPECT_EQ(e2e::wait_for(first), 0);
    EXPECT_EQ(e2e::wait_for(second), 0);
    const std::string now = scratch.read("prog.exe");
    bool whole = now == bound(bound(kExe, lib1), lib2) || now == bound(bound(kExe, lib2), lib1);
    if (!whole) ++torn;
    EXPECT_TRUE(whole) << now.size() << " bytes";
  }
  RecordProperty("trials_torn", torn);
}

class DatabindLocked : public DatabindTest {
 protected:
  std::string note(const std::string& file) const {
    return "dosrt: waiting for the file " + file + ", in use by another run\n";
  }
  // Runs databind while another run holds file: the run waits with a note
  // until the holder is done; a reader (the listing) meanwhile does not.
  void expect_waits(const std::string& file, const std::vector<std::string>& args) {
    e2e::HeldLock holder(scratch.path(file));
    pid_t pid = spawn(scratch, args, "err.txt");
    EXPECT_EQ(e2e::await_text(scratch.path("err.txt"), note(file)), note(file));
    EXPECT_TRUE(e2e::still_running(pid)) << "the run did not wait";
    e2e::Options quick = in_utc();
    quick.timeout_seconds = 10;
    EXPECT_EQ(run({"l", "music.dat"}, quick).status, 0);
    holder.release();
    EXPECT_EQ(e2e::wait_for(pid), 0);
  }
};

TEST_F(DatabindLocked, ExtensionWaitsForTheHolder) {
  scratch.write("music.dat", library({entry(0x20, 1, 2, "a.txt", "aaa")}));
  file("b.txt", "bbb");
  expect_waits("music.dat", {"a", "music.dat", "b.txt"});
  EXPECT_EQ(scratch.read("music.dat"),
            library({entry(0x20, 1, 2, "a.txt", "aaa"),
                     entry(0x20, dos_time(kMarch1994), dos_date(kMarch1994), "B.TXT", "bbb")}));
}

TEST_F(DatabindLocked, BindingWaitsForTheHolder) {
  const std::string lib = library({entry(0x20, 1, 2, "a.txt", "aaa")});
  scratch.write("music.dat", lib);
  scratch.write("prog.exe", kExe);
  expect_waits("prog.exe", {"e", "prog.exe", "music.dat"});
  EXPECT_EQ(scratch.read("prog.exe"), bound(kExe, lib));
}

}  // namespace
}  // namespace dbt
