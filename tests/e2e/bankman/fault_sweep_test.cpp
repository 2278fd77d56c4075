// Every open, create and write of a rebuild made to fail in turn, alone and
// followed by a full disk, for a plain library, one behind a symbolic link
// and one with a second hard link: the library is always the old one or the
// complete new one that the run's messages describe, a failure always shows
// in the messages and the status, and nothing half-made is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/bankman/bankman_fixture.h"

namespace bankman_e2e {
namespace {

namespace fs = std::filesystem;

const std::string kSong = object("PIANO", std::string(3000, 's'));
const std::string kDrum = object("DRUMS", std::string(7000, 'd'));
const std::string kOldBass = object("BASS", std::string(5000, 'b'));
const std::string kNewBass = object("BASS2", std::string(6000, 'B'));
const std::string kHorn = object("HORN", std::string(9000, 'h'));
const std::string kFlute = object("FLUTE", std::string(4000, 'f'));
const std::string kOld =
    library({{"song.sbj", kSong}, {"drum.sbj", kDrum}, {"bass.sbj", kOldBass}, {"horn.sbj", kHorn}});
// Delete, replace, extract and add in one run.
const std::vector<std::string> kArgs = {"music", "-drum", "-+bass", "*horn", "+flute"};

const std::string kBassMissing = "Warning: file not found 'bass'.\n";
const std::string kFluteMissing = "Warning: file not found 'flute'.\n";
const std::string kBassBack = "Warning: 'bass.sbj' is not replaced, the old object is kept.\n";
const std::string kExtracted = "horn.sbj: Extracting(" + std::to_string(kHorn.size()) + "bytes)...done\n";

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string without(std::string text, const std::string& part) {
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
  return text;
}

// The new library a run describes: an added file it reports missing is not
// in it; a replacement missing when checked leaves the old object in its
// place, one missing when appended brings it back at the end.
std::string described_library(const std::string& out) {
  bool bass_missing = has(out, kBassMissing), bass_back = has(out, kBassBack);
  std::vector<Entry> entries = {{"song.sbj", kSong}};
  if (bass_missing && !bass_back) entries.push_back({"bass.sbj", kOldBass});
  entries.push_back({"horn.sbj", kHorn});
  if (!bass_missing) entries.push_back({"bass.sbj", kNewBass});
  if (!has(out, kFluteMissing)) entries.push_back({"flute.sbj", kFlute});
  if (bass_back) entries.push_back({"bass.sbj", kOldBass});
  return library(entries);
}

enum class Kind { kPlain, kSymbolicLink, kHardLink };

class FaultSweep : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    b.write("bass.sbj", kNewBass);
    b.write("flute.sbj", kFlute);
    fs::create_directory(b.path("store"));
  }
  // The file that holds the library.
  std::string file() const { return GetParam() == Kind::kSymbolicLink ? "store/real.lis" : "music.lis"; }
  void prepare() const {
    if (fs::exists(b.temporary())) fs::permissions(b.temporary(), fs::perms::owner_all);
    for (const char* name : {"tmp/$bnktmp$.$$$", "horn.sbj", "music.lis", "store/real.lis", "store/other.lis"})
      fs::remove(b.path(name));
    b.write(file(), kOld);
    if (GetParam() == Kind::kSymbolicLink) fs::create_symlink("store/real.lis", b.path("music.lis"));
    if (GetParam() == Kind::kHardLink) fs::create_hard_link(b.path("music.lis"), b.path("store/other.lis"));
  }
  e2e::Result run(const std::string& fault) const {
    prepare();
    return fault.empty() ? b.run(kArgs) : b.run(kArgs, with_env({{"DOSRT_FAULT", fault}}));
  }
  bool temporary_is_read_only() const {
    return (fs::status(b.temporary()).permissions() & fs::perms::owner_write) == fs::perms::none;
  }
  // What is wrong with the state a run left, or "" when it is sound.
  std::string judge(const e2e::Result& r) const {
    const std::string described = described_library(r.out);
    const std::string now = b.read(file());
    const bool old = now == kOld, whole_new = without_time(now) == described;
    const bool kept = has(r.out, "' is kept in '");
    for (const char* folder : {".", "store"})
      for (const auto& e : fs::directory_iterator(b.path(folder)))
        if (has(e.path().filename().string(), ".lis-")) return "a half-made file is left: " + e.path().string();
    if (GetParam() == Kind::kSymbolicLink && !fs::is_symlink(b.path("music.lis"))) return "the link is gone";
    if (GetParam() == Kind::kHardLink && b.read("store/other.lis") != now) return "the hard links differ";
    if (has(r.out, kExtracted) && b.read("horn.sbj") != kHorn) return "the extracted file is wrong";
    if (r.status == 0) {
      if (without(without(r.out, kBassMissing), kFluteMissing) != baseline_.out) return "status 0 after a failure";
      if (!whole_new) return "status 0, but the library is not the new one";
      if (b.exists("tmp/$bnktmp$.$$$")) return "status 0, but the temporary file is left";
      return "";
    }
    if (r.status != 1) return "status " + std::to_string(r.status);
    if (kept) {
      if (without_time(b.read("tmp/$bnktmp$.$$$")) != described) return "the kept file is not the new library";
      if (old) return "";
      if (GetParam() != Kind::kHardLink) return "kept, but the library is not the old one";
      // Written over in place, the kept file may be the only complete copy.
      if (!temporary_is_read_only()) return "the only complete copy can be taken over";
      return "";
    }
    if (b.exists("tmp/$bnktmp$.$$$")) return "a fatal end left the temporary file";
    if (!old && !(whole_new && has(r.out, kBassBack))) return "the library is neither old nor new";
    return "";
  }
  void expect_sound(const std::string& fault) {
    e2e::Result r = run(fault);
    std::string wrong = judge(r);
    EXPECT_EQ(wrong, "") << fault << ":\n" << r.out;
  }
  // Sweeps op:1, op:2, ... until the fault falls behind the run's last
  // operation of that kind; then and in each combination with a full disk at
  // the fill points, checks the state.  The number of operations the faults
  // hit.
  int sweep(const std::string& op, const std::vector<uint64_t>& fills) {
    int hits = 0;
    for (int n = 1, clean = 0; clean < 3; ++n) {
      std::string fault = op + ":" + std::to_string(n);
      e2e::Result r = run(fault);
      EXPECT_EQ(judge(r), "") << fault << ":\n" << r.out;
      bool unaffected = r.status == 0 && r.out == baseline_.out;
      clean = unaffected ? clean + 1 : 0;
      hits += unaffected ? 0 : 1;
      for (uint64_t fill : fills) expect_sound(fault + ",write-after:" + std::to_string(fill));
    }
    return hits;
  }
  Bankman b;
  e2e::Result baseline_;
};

TEST_P(FaultSweep, LibraryIsOldOrNewAndFailuresShow) {
  baseline_ = run("");
  ASSERT_EQ(baseline_.status, 0) << baseline_.out;
  ASSERT_EQ(baseline_.out, Bankman::start() + kExtracted);
  ASSERT_EQ(judge(baseline_), "");
  // A rebuild writes the new library twice and the extracted object once.
  const uint64_t total = 2 * described_library("").size() + kHorn.size();
  std::vector<uint64_t> coarse, fine;
  for (uint64_t k = 0; k <= 8; ++k) coarse.push_back(total * k / 8);
  for (uint64_t k = 0; k <= 32; ++k) fine.push_back(total * k / 32);

  // Opens: the temporary file, the two added files checked, the library, the
  // two appended, the temporary file read back.  Creates: the temporary
  // file, the extracted file, the library's replacement.
  int opens = sweep("open", coarse), creates = sweep("create", coarse), writes = sweep("write", {});
  EXPECT_GE(opens, 7);
  EXPECT_GE(creates, 3);
  EXPECT_GE(writes, 5);
  for (uint64_t fill : fine) expect_sound("write-after:" + std::to_string(fill));
  RecordProperty("opens", opens);
  RecordProperty("creates", creates);
  RecordProperty("writes", writes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultSweep, ::testing::Values(Kind::kPlain, Kind::kSymbolicLink, Kind::kHardLink),
                         [](const auto& info) {
                           return std::string(info.param == Kind::kPlain           ? "Plain"
                                              : info.param == Kind::kSymbolicLink ? "SymbolicLink"
                                                                                  : "HardLink");
                         });

}  // namespace
}  // namespace bankman_e2e
