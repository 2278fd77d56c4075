// Runs with commands: the walk (extract, delete, re-add warning, copy), the
// appended objects, and what is never lost on the way.
#include <gtest/gtest.h>

#include <utility>

#include "tests/e2e/bankman/bankman_fixture.h"
#include "tests/support/case_name.h"

namespace bankman_e2e {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

const std::string kSong = object("PIANO", "old song");
const std::string kNewSong = object("PIANO2", "new song body", "a longer header text");
const std::string kDrum = object("SIXTEENCHARSIDXY", "drum");
const std::string kBass = object("BASS", "");
const std::string kNotObject = "vorx3.00 sound object" + std::string(1, '\0') + "ID" + std::string(1, '\0');

struct Scenario {
  const char* what;
  bool library_exists;
  std::vector<Entry> before;
  Files files;  // in the current folder before the run
  std::vector<std::string> args;
  std::string out;  // after the "music.lis:" line
  std::vector<Entry> after;
  Files left;  // files expected in the current folder afterwards
};

std::ostream& operator<<(std::ostream& os, const Scenario& s) { return os << s.what; }

class Rebuild : public ::testing::TestWithParam<Scenario> {};

TEST_P(Rebuild, LibraryAndConsoleAsExpected) {
  const Scenario& s = GetParam();
  Bankman b;
  if (s.library_exists) b.write("music.lis", library(s.before));
  for (const auto& [name, bytes] : s.files) b.write(name, bytes);
  std::vector<std::string> args{"music"};
  args.insert(args.end(), s.args.begin(), s.args.end());
  e2e::Result r = b.run(args);
  EXPECT_EQ(r.out, Bankman::start() + s.out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(b.holds("music.lis", s.after));
  for (const auto& [name, bytes] : s.left) EXPECT_EQ(b.read(name), bytes) << name;
  EXPECT_FALSE(b.exists("tmp/$bnktmp$.$$$"));
}

const char* kNew = "New library file.\n";

std::string extracting(const std::string& name, const std::string& object) {
  return name + ": Extracting(" + std::to_string(object.size()) + "bytes)...done\n";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Rebuild,
    ::testing::Values(
        Scenario{"add to a new library", false, {}, {{"song.sbj", kSong}}, {"+song"}, kNew, {{"song.sbj", kSong}}, {}},
        Scenario{"added path takes .sbj", false, {}, {{"sub/song.sbj", kSong}}, {"+sub\\song.mml"}, kNew,
                 {{"song.sbj", kSong}}, {}},
        Scenario{"object name keeps the case typed", false, {}, {{"SONG.sbj", kSong}}, {"+SONG"}, kNew,
                 {{"SONG.sbj", kSong}}, {}},
        Scenario{"additions follow in command-line order", true, {{"song.sbj", kSong}},
                 {{"drum.sbj", kDrum}, {"bass.sbj", kBass}}, {"+bass", "+drum"}, "",
                 {{"song.sbj", kSong}, {"bass.sbj", kBass}, {"drum.sbj", kDrum}}, {}},
        Scenario{"delete", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {}, {"-song"}, "", {{"drum.sbj", kDrum}}, {}},
        Scenario{"delete ignores case", true, {{"SONG.SBJ", kSong}, {"drum.sbj", kDrum}}, {}, {"-sub\\Song.x"}, "",
                 {{"drum.sbj", kDrum}}, {}},
        Scenario{"delete of an absent name rewrites silently", true, {{"song.sbj", kSong}}, {}, {"-nothing", "*nothing"},
                 "", {{"song.sbj", kSong}}, {}},
        Scenario{"extract replaces the file of that name", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}},
                 {{"song.sbj", "stale"}}, {"*sub\\song.mml"}, extracting("song.sbj", kSong),
                 {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {{"song.sbj", kSong}}},
        Scenario{"extract names the file as typed", true, {{"song.sbj", kSong}}, {}, {"*SONG"},
                 extracting("SONG.sbj", kSong), {{"song.sbj", kSong}}, {{"SONG.sbj", kSong}}},
        Scenario{"extract and delete", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {}, {"-*song"},
                 extracting("song.sbj", kSong), {{"drum.sbj", kDrum}}, {{"song.sbj", kSong}}},
        Scenario{"extract and delete, other order", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {}, {"*-drum"},
                 extracting("drum.sbj", kDrum), {{"song.sbj", kSong}}, {{"drum.sbj", kDrum}}},
        Scenario{"extract and delete as two arguments", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {},
                 {"*song", "-song"}, extracting("song.sbj", kSong), {{"drum.sbj", kDrum}},
                 {{"song.sbj", kSong}}},
        Scenario{"replace moves the object to the end without a warning", true,
                 {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {{"song.sbj", kNewSong}}, {"-+song"}, "",
                 {{"drum.sbj", kDrum}, {"song.sbj", kNewSong}}, {}},
        Scenario{"replace, other order", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {{"song.sbj", kNewSong}},
                 {"+-song"}, "", {{"drum.sbj", kDrum}, {"song.sbj", kNewSong}}, {}},
        Scenario{"re-adding warns and replaces", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}},
                 {{"song.sbj", kNewSong}}, {"+SONG"}, "Warning: 'SONG.sbj' is already registerd.\n",
                 {{"drum.sbj", kDrum}, {"SONG.sbj", kNewSong}}, {}},
        Scenario{"the same name twice gives two entries", true, {}, {{"song.sbj", kSong}}, {"+song", "+song"}, "",
                 {{"song.sbj", kSong}, {"song.sbj", kSong}}, {}},
        Scenario{"one deletion removes every entry of the name", true,
                 {{"song.sbj", kSong}, {"drum.sbj", kDrum}, {"song.sbj", kNewSong}}, {}, {"-song"}, "",
                 {{"drum.sbj", kDrum}}, {}},
        Scenario{"every entry of the name is extracted", true, {{"song.sbj", kSong}, {"song.sbj", kNewSong}}, {},
                 {"*song"}, extracting("song.sbj", kSong) + extracting("song.sbj", kNewSong),
                 {{"song.sbj", kSong}, {"song.sbj", kNewSong}}, {{"song.sbj", kNewSong}}},
        Scenario{"extract, then re-add the extracted file", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}},
                 {{"song.sbj", kNewSong}}, {"*song", "+song"},
                 extracting("song.sbj", kSong) + "Warning: 'song.sbj' is already registerd.\n",
                 {{"drum.sbj", kDrum}, {"song.sbj", kSong}}, {{"song.sbj", kSong}}},
        // The added file is read after the extractions, also when only an
        // extraction of the same run makes it.
        Scenario{"extract, then re-add the file only the extraction made", true,
                 {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {}, {"*song", "+song"},
                 extracting("song.sbj", kSong) + "Warning: 'song.sbj' is already registerd.\n",
                 {{"drum.sbj", kDrum}, {"song.sbj", kSong}}, {{"song.sbj", kSong}}},
        Scenario{"extract and delete, then add the file only the extraction made", true,
                 {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {}, {"-*song", "+song"}, extracting("song.sbj", kSong),
                 {{"drum.sbj", kDrum}, {"song.sbj", kSong}}, {{"song.sbj", kSong}}},
        Scenario{"extract, then replace by the file only the extraction made", true,
                 {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {}, {"*song", "-+song"}, extracting("song.sbj", kSong),
                 {{"drum.sbj", kDrum}, {"song.sbj", kSong}}, {{"song.sbj", kSong}}},
        // The extraction writes the old object's bytes into the file that
        // was checked, and they are no sound object: the old object stays.
        Scenario{"extraction turns the checked file into a non-object", true,
                 {{"song.sbj", kNotObject, "PIANO"}, {"drum.sbj", kDrum}}, {{"song.sbj", kNewSong}}, {"*song", "-+song"},
                 extracting("song.sbj", kNotObject) + "Warning: 'song' isn't sound object format\n",
                 {{"song.sbj", kNotObject, "PIANO"}, {"drum.sbj", kDrum}}, {{"song.sbj", kNotObject}}},
        Scenario{"no usable addition gives an empty new library", false, {}, {{"bad.sbj", kNotObject}},
                 {"+nothing", "+bad"},
                 "New library file.\nWarning: file not found 'nothing'.\nWarning: 'bad' isn't sound object format\n", {},
                 {}},
        Scenario{"the signature is compared with its case", true, {{"song.sbj", kSong}}, {{"bad.sbj", kNotObject}},
                 {"+bad"}, "Warning: 'bad' isn't sound object format\n", {{"song.sbj", kSong}}, {}},
        Scenario{"a short file is no object", true, {}, {{"short.sbj", "VORX3.00 sound objec"}}, {"+short"},
                 "Warning: 'short' isn't sound object format\n", {}, {}},
        Scenario{"a 16-character driver ID has no NUL", false, {}, {{"drum.sbj", kDrum}}, {"+drum"}, kNew,
                 {{"drum.sbj", kDrum, "SIXTEENCHARSIDXY"}}, {}},
        Scenario{"a driver ID may end with the file", false, {}, {{"end.sbj", "VORX3.00 sound objectT" + std::string(1, '\0') + "ABC"}},
                 {"+end"}, kNew, {{"end.sbj", "VORX3.00 sound objectT" + std::string(1, '\0') + "ABC", "ABC"}}, {}},
        // Nothing is lost: an old object is only given up for a replacement
        // that is really appended.
        Scenario{"re-adding a missing file keeps the old object", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {},
                 {"+song"}, "Warning: file not found 'song'.\n", {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {}},
        Scenario{"re-adding a non-object keeps the old object", true, {{"song.sbj", kSong}}, {{"song.sbj", kNotObject}},
                 {"+song"}, "Warning: 'song' isn't sound object format\n", {{"song.sbj", kSong}}, {}},
        Scenario{"replacing by a missing file keeps the old object", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}},
                 {}, {"-+song"}, "Warning: file not found 'song'.\n", {{"song.sbj", kSong}, {"drum.sbj", kDrum}}, {}},
        Scenario{"a usable twin of an unusable addition replaces", true, {{"song.sbj", kSong}},
                 {{"sub/song.sbj", kNewSong}}, {"+song", "+sub\\song"},
                 "Warning: 'song.sbj' is already registerd.\nWarning: file not found 'song'.\n",
                 {{"song.sbj", kNewSong}}, {}},
        Scenario{"a missing replacement gives way to a usable twin without a warning", true, {{"song.sbj", kSong}},
                 {{"sub/song.sbj", kNewSong}}, {"-+song", "+sub\\song"}, "Warning: file not found 'song'.\n",
                 {{"song.sbj", kNewSong}}, {}},
        Scenario{"an explicit deletion stands without its re-addition", true, {{"song.sbj", kSong}, {"drum.sbj", kDrum}},
                 {}, {"-song", "+song"}, "Warning: file not found 'song'.\n", {{"drum.sbj", kDrum}}, {}}),
    test_support::NameFromWhat{});

// An old object given up for a file that was usable when checked but is not
// appended after all (removed, unreadable, changed meanwhile) is carried into
// the new library behind the added objects, with a warning, and the run ends
// with status 1.  Opens of these runs: 1 temporary file, then the checks of
// the added files, the library, the appends.
struct Unarrived {
  const char* what;
  std::vector<Entry> before;
  Files files;
  std::vector<std::string> args;
  std::string fault;
  std::string out;  // after the "music.lis:" line
  std::vector<Entry> after;
  int status;
};

std::ostream& operator<<(std::ostream& os, const Unarrived& s) { return os << s.what; }

class UnarrivedReplacement : public ::testing::TestWithParam<Unarrived> {};

TEST_P(UnarrivedReplacement, OldObjectStays) {
  const Unarrived& s = GetParam();
  Bankman b;
  b.write("music.lis", library(s.before));
  for (const auto& [name, bytes] : s.files) b.write(name, bytes);
  std::vector<std::string> args{"music"};
  args.insert(args.end(), s.args.begin(), s.args.end());
  e2e::Result r = s.fault.empty() ? b.run(args) : b.run(args, with_env({{"DOSRT_FAULT", s.fault}}));
  EXPECT_EQ(r.out, Bankman::start() + s.out);
  EXPECT_EQ(r.status, s.status);
  EXPECT_TRUE(b.holds("music.lis", s.after));
  EXPECT_FALSE(b.exists("tmp/$bnktmp$.$$$"));
}

const char* kNotFoundKept = "Warning: file not found 'song'.\nWarning: 'song.sbj' is not replaced, the old object is kept.\n";

INSTANTIATE_TEST_SUITE_P(
    Races, UnarrivedReplacement,
    ::testing::Values(
        Unarrived{"replacement that cannot be opened to be appended", {{"song.sbj", kSong}, {"drum.sbj", kDrum}},
                  {{"song.sbj", kNewSong}}, {"-+song"}, "open:4", kNotFoundKept,
                  {{"drum.sbj", kDrum}, {"song.sbj", kSong}}, 1},
        Unarrived{"re-addition that cannot be opened to be appended", {{"song.sbj", kSong}, {"drum.sbj", kDrum}},
                  {{"song.sbj", kNewSong}}, {"+song"}, "open:4",
                  std::string("Warning: 'song.sbj' is already registerd.\n") + kNotFoundKept,
                  {{"drum.sbj", kDrum}, {"song.sbj", kSong}}, 1},
        Unarrived{"every entry of the name comes back, in library order",
                  {{"song.sbj", kSong}, {"drum.sbj", kDrum}, {"SONG.SBJ", kBass}}, {{"song.sbj", kNewSong}}, {"-+song"},
                  "open:4",
                  "Warning: file not found 'song'.\nWarning: 'song.sbj' is not replaced, the old object is kept.\n"
                  "Warning: 'SONG.SBJ' is not replaced, the old object is kept.\n",
                  {{"drum.sbj", kDrum}, {"song.sbj", kSong}, {"SONG.SBJ", kBass}}, 1},
        Unarrived{"a twin that is appended takes the name", {{"song.sbj", kSong}, {"drum.sbj", kDrum}},
                  {{"song.sbj", kNewSong}, {"sub/song.sbj", kBass}}, {"-+song", "+sub\\song"}, "open:5",
                  "Warning: file not found 'song'.\n", {{"drum.sbj", kDrum}, {"song.sbj", kBass}}, 0}),
    test_support::NameFromWhat{});

}  // namespace
}  // namespace bankman_e2e
