// Command a: creating a library through "$dbind.tmp", extending one in place,
// and giving everything back when a run fails.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tests/e2e/databind/databind_fixture.h"
#include "tests/support/planted.h"

namespace dbt {
namespace {

constexpr Stamp kNewYearsEve = {2000, 12, 31, 23, 59, 58};
const uint16_t kTime94 = dos_time(kMarch1994), kDate94 = dos_date(kMarch1994);

TEST_F(DatabindTest, CreatesBundleWithDirectoryDataOfEachFile) {
  file("a.txt", "hello");
  file("b.dat", "", kNewYearsEve);
  file("ro.txt", "RO");
  chmod(scratch.path("ro.txt").c_str(), 0444);
  e2e::Result r = run({"a", "music.dat", "*.*"});
  EXPECT_EQ(r.out, printed("★File creating... music.dat\n"
                           "A.TXT          : o done.\n"
                           "B.DAT          :  done.\n"
                           "RO.TXT         : o done.\n"
                           "\n"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scratch.read("music.dat"),
            library({entry(0x20, kTime94, kDate94, "A.TXT", "hello"),
                     entry(0x20, dos_time(kNewYearsEve), dos_date(kNewYearsEve), "B.DAT", ""),
                     entry(0x21, kTime94, kDate94, "RO.TXT", "RO")}));
  EXPECT_FALSE(scratch.exists("$dbind.tmp"));
}

TEST_F(DatabindTest, MarksEverySixteenKibibytesOfEachFile) {
  struct Size {
    const char* name;
    size_t bytes;
    const char* marks;
  };
  const Size sizes[] = {{"E0", 0, ""}, {"E1", 1, "o"}, {"E16384", 16384, "o"}, {"E16385", 16385, "oo"},
                        {"E32769", 32769, "ooo"}};
  std::string expected = "★File creating... music.dat\n";
  std::vector<std::string> entries;
  for (const Size& s : sizes) {
    std::string contents(s.bytes, 'x');
    file(s.name, contents);
    expected += std::string(s.name) + std::string(15 - std::string(s.name).size(), ' ') + ": " + s.marks + " done.\n";
    entries.push_back(entry(0x20, kTime94, kDate94, s.name, contents));
  }
  e2e::Result r = run({"A", "music.dat", "e*"});
  EXPECT_EQ(r.out, printed(expected + "\n"));
  EXPECT_EQ(scratch.read("music.dat"), library(entries));
}

TEST_F(DatabindTest, ExtendsInPlaceAndLeavesTheLibraryOutOfItsOwnPattern) {
  file("a.txt", "A");
  file("b.txt", "BB");
  ASSERT_EQ(run({"a", "music.dat", "*.*"}).status, 0);
  // Named in another case, the library is the same file, found by the pattern
  // but never read into itself.
  e2e::Result r = run({"a", "MUSIC.DAT", "*.*"});
  EXPECT_EQ(r.out, printed("★File Adding... MUSIC.DAT\n"
                           "A.TXT          : o done.\n"
                           "B.TXT          : o done.\n"
                           "\n"));
  EXPECT_EQ(r.status, 0);
  std::string a = entry(0x20, kTime94, kDate94, "A.TXT", "A"), b = entry(0x20, kTime94, kDate94, "B.TXT", "BB");
  EXPECT_EQ(scratch.read("music.dat"), library({a, b, a, b}));
}

// A file that is not a bundle library (a program named by mistake, say) is
// never extended: its last byte would be overwritten and nothing added could
// be read back.
TEST_F(DatabindTest, RefusesToExtendAFileWithoutTheMagic) {
  const std::string program = std::string("MZ\x90\0junk\0", 9);
  scratch.write("music.dat", program);
  file("a.txt", "A");
  e2e::Result r = run({"a", "music.dat", "a.txt"});
  EXPECT_EQ(r.out, printed("libファイルがupdateできません.\n"));
  EXPECT_NE(r.err.find("not a bundle library"), std::string::npos) << r.err;
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(scratch.read("music.dat"), program);
}

TEST_F(DatabindTest, ExtendingAnEmptyFileStartsWithTheMagic) {
  scratch.write("music.dat", "");
  file("a.txt", "A");
  ASSERT_EQ(run({"a", "music.dat", "a.txt"}).status, 0);
  EXPECT_EQ(scratch.read("music.dat"), library({entry(0x20, kTime94, kDate94, "A.TXT", "A")}));
}

// The null device takes a library as DOS's NUL takes any file: every
// entry is written into nothing, and no file of that name appears.
TEST_F(DatabindTest, LibraryOnTheNullDeviceIsWrittenIntoNothing) {
  file("a.txt", "A");
  for (const char* device : {"NUL", "nul.dat"}) {
    e2e::Result r = run({"a", device, "a.txt"});
    EXPECT_EQ(r.out, printed(std::string("★File Adding... ") + device + "\nA.TXT          : o done.\n\n")) << device;
    EXPECT_EQ(r.status, 0) << device << r.err;
    EXPECT_EQ(r.err, "") << device;
    EXPECT_FALSE(scratch.exists(device));
  }
}

// A killed extension leaves new bytes behind the old end marker, where
// readers never look.  The next extension writes from that end marker on, so
// every entry is found and nothing of the leftovers stays.
TEST_F(DatabindTest, ExtensionAfterAKilledOneWritesFromTheEndMarker) {
  const std::string old_entry = entry(0x20, kTime94, kDate94, "old.txt", "old");
  const std::string killed = entry(0x20, kTime94, kDate94, "killed.txt", std::string(4000, 'k'));
  const std::string old_library = library({old_entry});
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"leftovers shorter than the new entry", old_library + "\x01 "},
      {"leftovers longer than the new entry", old_library + killed.substr(0, 3000)},
      {"a whole entry and its end marker left", old_library + killed + '\0'},
      {"no end marker", old_library.substr(0, old_library.size() - 1)},
  };
  file("a.txt", "A");
  for (const Case& c : cases) {
    scratch.write("music.dat", c.file);
    e2e::Result r = run({"a", "music.dat", "a.txt"});
    EXPECT_EQ(r.out, printed("★File Adding... music.dat\nA.TXT          : o done.\n\n")) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(scratch.read("music.dat"), library({old_entry, entry(0x20, kTime94, kDate94, "A.TXT", "A")})) << c.name;
    e2e::Result listed = run({"l", "music.dat"});
    EXPECT_EQ(listed.out, printed("★DATABIND listing... music.dat\nDATABINDフォーマット level.2\n\n"
                                  " NAME________ SIZE____ FP______ DATE_____ TIME____ LINKTYPE__\n"
                                  " old.txt             3       28 05-Mar-94 13:07:42 DATABIND\n"
                                  " A.TXT               1       55 05-Mar-94 13:07:42 DATABIND\n\n"))
        << c.name;
  }
}

// Failing over such leftovers gives back the library readers saw, up to its
// end marker.
TEST_F(DatabindTest, FailedExtensionAfterAKilledOneKeepsTheLibraryUpToItsEndMarker) {
  const std::string old_library = library({entry(0x20, kTime94, kDate94, "old.txt", "old")});
  scratch.write("music.dat", old_library + entry(0x20, kTime94, kDate94, "killed.txt", std::string(4000, 'k')));
  file("big.txt", std::string(40000, 'b'));
  e2e::Options options;
  options.env["DOSRT_FAULT"] = "write-after:30000";
  e2e::Result r = run({"a", "music.dat", "big.txt"}, options);
  EXPECT_EQ(r.out, printed("★File Adding... music.dat\nBIG.TXT        : ooディスクがいっぱいです.\n"));
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(scratch.read("music.dat"), old_library);
}

// New entries behind an entry cut short would lie inside its contents, out
// of every reader's sight: such a library is not extended.
TEST_F(DatabindTest, DamagedLibraryIsNotExtended) {
  const std::string damaged =
      "Db2\x1A" + entry(0x20, kTime94, kDate94, "old.txt", "old") + entry_header(0x20, 0, 0, 100, "cut.txt") + "abc";
  scratch.write("music.dat", damaged);
  file("a.txt", "A");
  e2e::Result r = run({"a", "music.dat", "a.txt"});
  EXPECT_EQ(r.out, printed("libファイルがupdateできません.\n"));
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("cut.txt"), std::string::npos) << r.err;
  EXPECT_EQ(scratch.read("music.dat"), damaged);
}

TEST_F(DatabindTest, ShellExpandedNamesBundleWhatThePatternBundles) {
  file("a.txt", "A");
  file("b.txt", "BB");
  file("c.dat", "C");
  ASSERT_EQ(run({"a", "one.lib", "a.txt", "b.txt"}).status, 0);
  ASSERT_EQ(run({"a", "two.lib", "*.txt"}).status, 0);
  EXPECT_EQ(scratch.read("one.lib"), scratch.read("two.lib"));
  EXPECT_EQ(scratch.read("one.lib"),
            library({entry(0x20, kTime94, kDate94, "A.TXT", "A"), entry(0x20, kTime94, kDate94, "B.TXT", "BB")}));
}

TEST_F(DatabindTest, PatternInAnotherFolderNamesItsFiles) {
  file("in/a.txt", "A");
  file("in/b.dat", "B");
  e2e::Result r = run({"a", "music.dat", "in\\*.txt"});
  EXPECT_EQ(r.out, printed("★File creating... music.dat\nA.TXT          : o done.\n\n"));
  EXPECT_EQ(scratch.read("music.dat"), library({entry(0x20, kTime94, kDate94, "A.TXT", "A")}));
}

TEST_F(DatabindTest, TemporaryFileStandsInTheLibrarysFolder) {
  // A file that only shares the temporary file's name is bundled like any other.
  file("$dbind.tmp", "not ours");
  std::filesystem::create_directory(scratch.path("out"));
  e2e::Result r = run({"a", "out/music.dat", "*.tmp"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scratch.read("out/music.dat"), library({entry(0x20, kTime94, kDate94, "$DBIND.TMP", "not ours")}));
  EXPECT_FALSE(scratch.exists("out/$dbind.tmp"));
  EXPECT_EQ(scratch.read("$dbind.tmp"), "not ours");
}

TEST_F(DatabindTest, LibraryMayCarryTheTemporaryFilesName) {
  file("a.txt", "A");
  e2e::Result r = run({"a", "$dbind.tmp", "a.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scratch.read("$dbind.tmp"), library({entry(0x20, kTime94, kDate94, "A.TXT", "A")}));
}

// Whatever stands at the temporary file's name is never written through.
TEST_F(DatabindTest, PlantedTemporaryFileIsNotWrittenThrough) {
  file("a.txt", "A");
  for (const e2e::Plant& p : e2e::kPlants) {
    e2e::Planted planted(p, scratch.path("victim"), scratch.path("$dbind.tmp"));
    e2e::Result r = run({"a", "music.dat", "a.txt"});
    EXPECT_EQ(r.out, printed("libファイルが作成できません.\n")) << p.what;
    EXPECT_EQ(r.status, 255) << p.what;
    EXPECT_TRUE(planted.untouched()) << p.what;
    EXPECT_FALSE(scratch.exists("music.dat")) << p.what;
  }
}

// Disk space reserved for gathered writes and not needed is given back.
TEST_F(DatabindTest, LibraryKeepsNoSpaceBeyondItsBytes) {
  file("a.txt", "A");
  ASSERT_EQ(run({"a", "music.dat", "a.txt"}).status, 0);
  struct stat st;
  ASSERT_EQ(stat(scratch.path("music.dat").c_str(), &st), 0);
  EXPECT_LE(st.st_blocks * 512, 64 * 1024);
}

TEST_F(DatabindTest, TemporaryFileLeftByAKilledRunIsTakenOver) {
  file("a.txt", "A");
  scratch.write("$dbind.tmp", std::string(50000, 'x'));
  e2e::Result r = run({"a", "music.dat", "a.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scratch.read("music.dat"), library({entry(0x20, kTime94, kDate94, "A.TXT", "A")}));
  EXPECT_FALSE(scratch.exists("$dbind.tmp"));
}

// Two runs making libraries in one folder share the temporary file's name:
// the second waits until the first is done instead of writing into its file.
TEST_F(DatabindTest, TemporaryFileInUseIsWaitedFor) {
  file("a.txt", "A");
  scratch.write("$dbind.tmp", "in use");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    int fd = open(scratch.path("$dbind.tmp").c_str(), O_RDWR);
    flock(fd, LOCK_EX);
    (void)!write(ready[1], "!", 1);
    usleep(300 * 1000);
    _exit(0);  // as a killed run: its file stays, the lock goes
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  e2e::Result r = run({"a", "music.dat", "a.txt"});
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("waiting for"), std::string::npos) << r.err;
  EXPECT_EQ(scratch.read("music.dat"), library({entry(0x20, kTime94, kDate94, "A.TXT", "A")}));
}

// Small files are written in large gathered writes; a disk that fills up
// still stops the run at the very file and byte it would without them.
TEST_F(DatabindTest, DiskFullAfterGatheredWritesStopsAtTheSameByte) {
  const size_t kFiles = 40, kBytes = 10000, kDisk = 300000;
  std::string expected = "★File creating... music.dat\n";
  size_t used = 4;  // the magic
  for (size_t i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%02zu.txt", i);
    file(name, std::string(kBytes, char('a' + i % 26)));
    std::string line = e2e::upper(name) + std::string(15 - std::strlen(name), ' ') + ": ";
    if (used + 24 + kBytes > kDisk) {
      expected += line + (used + 24 < kDisk ? "o" : "") + "ディスクがいっぱいです.\n";
      break;
    }
    expected += line + "o done.\n";
    used += 24 + kBytes;
  }
  e2e::Options options;
  options.env["DOSRT_FAULT"] = "write-after:" + std::to_string(kDisk);
  e2e::Result r = run({"a", "music.dat", "*.txt"}, options);
  EXPECT_EQ(r.out, printed(expected));
  EXPECT_EQ(r.status, 255);
  EXPECT_FALSE(scratch.exists("$dbind.tmp"));
  EXPECT_FALSE(scratch.exists("music.dat"));
}

// A failing run: what it prints, and that it leaves the folder as it was.
struct FailCase {
  const char* name;
  bool library_exists;
  const char* pattern;
  const char* fault;  // DOSRT_FAULT
  const char* body;   // after the banner
};

class AddFailure : public DatabindTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(AddFailure, LeavesNothingBehindAndLosesNothing) {
  const FailCase& c = GetParam();
  file("a.txt", "A");
  file("big.txt", std::string(40000, 'b'));
  const std::string old_library = library({entry(0x20, 1, 2, "old.txt", "old")});
  if (c.library_exists) scratch.write("music.dat", old_library);
  e2e::Options options;
  if (*c.fault) options.env["DOSRT_FAULT"] = c.fault;
  e2e::Result r = run({"a", "music.dat", c.pattern}, options);
  EXPECT_EQ(r.out, printed(c.body)) << c.name;
  EXPECT_EQ(r.status, 255) << c.name;
  EXPECT_FALSE(scratch.exists("$dbind.tmp")) << c.name;
  if (c.library_exists)
    EXPECT_EQ(scratch.read("music.dat"), old_library) << c.name;
  else
    EXPECT_FALSE(scratch.exists("music.dat")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddFailure,
    ::testing::Values(
        FailCase{"CreationNothingMatches", false, "*.none", "", "★File creating... music.dat\nファイルが見つかりません.\n"},
        FailCase{"ExtensionNothingMatches", true, "*.none", "", "★File Adding... music.dat\nファイルが見つかりません.\n"},
        FailCase{"TemporaryFileRefused", false, "*.txt", "create:1", "libファイルが作成できません.\n"},
        FailCase{"LibraryRefusedForUpdate", true, "*.txt", "open:1", "libファイルがupdateできません.\n"},
        FailCase{"CreationFoundFileRefused", false, "*.txt", "open:2",
                 "★File creating... music.dat\nA.TXT          : o done.\nBIG.TXT        : ファイルが不正です.\n"},
        FailCase{"ExtensionFoundFileRefused", true, "*.txt", "open:4",
                 "★File Adding... music.dat\nA.TXT          : o done.\nBIG.TXT        : ファイルが不正です.\n"},
        FailCase{"CreationMagicDoesNotFit", false, "*.txt", "write-after:3", "ディスクがいっぱいです.\n"},
        FailCase{"CreationDiskFullInHeader", false, "*.txt", "write-after:40",
                 "★File creating... music.dat\nA.TXT          : o done.\nBIG.TXT        : ディスクがいっぱいです.\n"},
        FailCase{"CreationDiskFullInContents", false, "big.txt", "write-after:20000",
                 "★File creating... music.dat\nBIG.TXT        : ooディスクがいっぱいです.\n"},
        FailCase{"ExtensionDiskFullInContents", true, "big.txt", "write-after:30000",
                 "★File Adding... music.dat\nBIG.TXT        : ooディスクがいっぱいです.\n"},
        FailCase{"ExtensionEndMarkerDoesNotFit", true, "a.txt", "write-after:24",
                 "★File Adding... music.dat\nA.TXT          : o done.\nディスクがいっぱいです.\n"},
        FailCase{"ExtensionFirstMarkerDoesNotFit", true, "a.txt", "write-after:25",
                 "★File Adding... music.dat\nA.TXT          : o done.\nディスクがいっぱいです.\n"}),
    CaseName());

}  // namespace
}  // namespace dbt
