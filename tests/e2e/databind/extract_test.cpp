// Command x: every entry into the output folder, the overwrite question, and
// the names and targets that are refused.
#include <unistd.h>

#include "tests/e2e/databind/databind_fixture.h"
#include "tests/support/planted.h"

namespace dbt {
namespace {

const uint16_t kTime94 = dos_time(kMarch1994), kDate94 = dos_date(kMarch1994);

std::string plain(const std::string& name, const std::string& contents) {
  return entry(0x20, kTime94, kDate94, name, contents);
}

std::string extracting(const std::string& name, const std::string& dots) {
  return name + std::string(21 - name.size(), ' ') + "extracting " + dots + "\n";
}

std::string extraction(const std::string& file, const std::string& form, const std::string& lines) {
  return "★DATABIND extracting... " + file + "\n" + form + "\n" + lines + "\n";
}

TEST_F(DatabindTest, ExtractsBothFormsIntoTheOutputFolder) {
  const std::string lib = library({plain("a.txt", "hello"), plain("empty", "")});
  struct Form {
    const char* file;
    std::string bytes;
    const char* line;
  };
  for (const Form& f : {Form{"music.dat", lib, "DATABINDフォーマット level.2"},
                        Form{"prog.exe", bound("MZ" + std::string(50, 'm'), lib), "EXEBINDフォーマット level.1"}}) {
    std::filesystem::remove_all(scratch.path("out"));
    std::filesystem::create_directory(scratch.path("out"));
    scratch.write(f.file, f.bytes);
    e2e::Result r = run({"x", f.file, "out"});
    EXPECT_EQ(r.out, printed(extraction(f.file, f.line, extracting("a.txt", ".") + extracting("empty", ""))));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(scratch.read("out/a.txt"), "hello");
    EXPECT_TRUE(scratch.exists("out/empty"));
    EXPECT_EQ(scratch.read("out/empty"), "");
  }
}

TEST_F(DatabindTest, MarksEveryFourKibibytes) {
  struct Size {
    const char* name;
    size_t bytes;
    const char* dots;
  };
  const Size sizes[] = {{"s0", 0, ""}, {"s1", 1, "."}, {"s4096", 4096, "."}, {"s4097", 4097, ".."}, {"s8193", 8193, "..."}};
  std::vector<std::string> entries;
  std::string lines;
  for (const Size& s : sizes) {
    entries.push_back(plain(s.name, std::string(s.bytes, 'd')));
    lines += extracting(s.name, s.dots);
  }
  scratch.write("music.dat", library(entries));
  e2e::Result r = run({"x", "music.dat"});
  EXPECT_EQ(r.out, printed(extraction("music.dat", "DATABINDフォーマット level.2", lines)));
  for (const Size& s : sizes) EXPECT_EQ(scratch.read(s.name), std::string(s.bytes, 'd'));
}

TEST_F(DatabindTest, DriveAloneMeansItsRootFolder) {
  std::filesystem::create_directory(scratch.path("drive_c"));
  scratch.write("music.dat", library({plain("a.txt", "A")}));
  e2e::Options options;
  options.env["DOSRT_DRIVE_C"] = scratch.path("drive_c").string();
  e2e::Result r = run({"x", "music.dat", "c:"}, options);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scratch.read("drive_c/a.txt"), "A");
}

TEST_F(DatabindTest, NameWithABackslashByteInsideADoubleByteCharacterIsExtracted) {
  const std::string name = e2e::sj("表.txt");  // 95 5C: the 5Ch is part of the character
  ASSERT_EQ(name[1], '\\');
  std::filesystem::create_directory(scratch.path("out"));
  scratch.write("music.dat", library({plain(name, "sjis")}));
  e2e::Result r = run({"x", "music.dat", "out/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(scratch.read("out/" + name), "sjis");
}

// The overwrite question, answered through standard input.
struct Answer {
  const char* name;
  const char* keys;
  const char* reply;  // what the question line ends with
  bool overwrites;
};

class OverwriteQuestion : public DatabindTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(OverwriteQuestion, TakesOnlyItsKeys) {
  const Answer& a = GetParam();
  scratch.write("a.txt", "old");
  scratch.write("music.dat", library({plain("a.txt", "new"), plain("b.txt", "B")}));
  e2e::Options options;
  options.input = a.keys;
  e2e::Result r = run({"x", "music.dat"}, options);
  std::string lines = std::string("a.txt is already staying. overwrite (y/[n])?") + a.reply + "\n";
  if (a.overwrites) lines += extracting("a.txt", ".");
  lines += extracting("b.txt", ".");
  EXPECT_EQ(r.out, printed(extraction("music.dat", "DATABINDフォーマット level.2", lines)));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scratch.read("a.txt"), a.overwrites ? "new" : "old");
  // A skipped entry's contents are passed over: the next entry is read whole.
  EXPECT_EQ(scratch.read("b.txt"), "B");
}

INSTANTIATE_TEST_SUITE_P(Cases, OverwriteQuestion,
                         ::testing::Values(Answer{"LowerY", "y", " Overwrite!", true},
                                           Answer{"UpperY", "Y", " Overwrite!", true},
                                           Answer{"LowerN", "n", " Skip!", false},
                                           Answer{"UpperN", "N", " Skip!", false},
                                           Answer{"Enter", "\r", " Skip!", false},
                                           Answer{"EndOfInput", "", " Skip!", false},
                                           Answer{"OtherKeysIgnoredThenY", "q\n 1y", " Overwrite!", true},
                                           Answer{"OtherKeysIgnoredThenEnter", "xz\r", " Skip!", false}),
                         CaseName());

// To DOS a name in another case is the same name: the question is asked and
// yes overwrites that file, leaving no second one beside it.
TEST_F(DatabindTest, TargetInAnotherCaseIsAskedAbout) {
  scratch.write("A.TXT", "old");
  scratch.write("music.dat", library({plain("a.txt", "new")}));
  e2e::Options options;
  options.input = "y";
  e2e::Result r = run({"x", "music.dat"}, options);
  EXPECT_EQ(r.out, printed(extraction("music.dat", "DATABINDフォーマット level.2",
                                      "a.txt is already staying. overwrite (y/[n])? Overwrite!\n" +
                                          extracting("a.txt", "."))));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scratch.read("A.TXT"), "new");
  EXPECT_FALSE(scratch.exists("a.txt"));
}

// Names from someone else's file that would reach outside the output folder.
struct UnsafeName {
  const char* name;
  std::string stored;
};

class UnsafeNames : public DatabindTest, public ::testing::WithParamInterface<UnsafeName> {};

TEST_P(UnsafeNames, AreRefusedAndTheRunGoesOn) {
  const UnsafeName& u = GetParam();
  std::filesystem::create_directories(scratch.path("box/out"));
  scratch.write("box/music.dat", library({plain(u.stored, "evil"), plain("ok.txt", "fine")}));
  e2e::Options options;
  options.cwd = "box";
  e2e::Result r = run({"x", "music.dat", "out"}, options);
  EXPECT_EQ(r.out, printed(extraction("music.dat", "DATABINDフォーマット level.2", extracting("ok.txt", "."))));
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("\"" + u.stored + "\""), std::string::npos) << r.err;
  EXPECT_EQ(scratch.read("box/out/ok.txt"), "fine");
  // Nothing but the good entry was written anywhere in the scratch folder.
  size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(scratch.dir()))
    if (e.is_regular_file() && e.path().filename() != "music.dat" && e.path().filename() != "machine") ++files;
  EXPECT_EQ(files, 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsafeNames,
                         ::testing::Values(UnsafeName{"ParentFolder", "../evil"}, UnsafeName{"DotDot", ".."},
                                           UnsafeName{"Dot", "."}, UnsafeName{"Empty", ""},
                                           UnsafeName{"Absolute", "/tmp/evil"}, UnsafeName{"Backslash", "\\evil"},
                                           UnsafeName{"Drive", "C:evil"}, UnsafeName{"InnerSlash", "a/b"},
                                           UnsafeName{"InnerBackslash", "..\\evil"},
                                           UnsafeName{"LeadByteThenSlash", "\x81/evil"},
                                           UnsafeName{"LeadByteThenColon", "\x81:evil"},
                                           UnsafeName{"LeadByteThenDotDot", "\xE0../evil"}),
                         CaseName());

// Answering yes never writes through anything planted at the target.
TEST_F(DatabindTest, PlantedTargetIsNotWrittenThrough) {
  std::filesystem::create_directory(scratch.path("out"));
  scratch.write("music.dat", library({plain("a.txt", "evil")}));
  for (const e2e::Plant& p : e2e::kPlants) {
    e2e::Planted planted(p, scratch.path("victim"), scratch.path("out/a.txt"));
    e2e::Options options;
    options.input = "y";
    e2e::Result r = run({"x", "music.dat", "out"}, options);
    EXPECT_EQ(r.out, printed(std::string("★DATABIND extracting... music.dat\nDATABINDフォーマット level.2\n") +
                             "out\\a.txt is already staying. overwrite (y/[n])? Overwrite!\n" +
                             "a.txt                extracting Can't make a file.\n"))
        << p.what;
    EXPECT_EQ(r.status, 255) << p.what;
    EXPECT_TRUE(planted.untouched()) << p.what;
  }
}

// A lead byte never takes a "/" as its second byte: with a link to outside
// named by that lead byte in the output folder, the entry would be written
// through it.
TEST_F(DatabindTest, LeadByteDoesNotHideASlash) {
  std::filesystem::create_directories(scratch.path("box/out"));
  std::filesystem::create_directory(scratch.path("outside"));
  symlink("../../outside", scratch.path("box/out/\x81").c_str());
  const std::string evil = "\x81/pwned";
  scratch.write("box/music.dat", library({plain(evil, "evil"), plain("ok.txt", "fine")}));
  e2e::Options options;
  options.cwd = "box";
  e2e::Result r = run({"x", "music.dat", "out"}, options);
  EXPECT_EQ(r.out, printed(extraction("music.dat", "DATABINDフォーマット level.2", extracting("ok.txt", "."))));
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find(evil), std::string::npos) << r.err;
  EXPECT_FALSE(scratch.exists("outside/pwned"));
  EXPECT_EQ(scratch.read("box/out/ok.txt"), "fine");
}

TEST_F(DatabindTest, EntryNamedLikeTheFileBeingReadDoesNotOverwriteIt) {
  const std::string lib = library({plain("MUSIC.DAT", "evil"), plain("b.txt", "B")});
  scratch.write("music.dat", lib);
  e2e::Options options;
  options.input = "y";
  e2e::Result r = run({"x", "music.dat"}, options);
  EXPECT_EQ(r.out, printed(extraction("music.dat", "DATABINDフォーマット level.2", extracting("b.txt", "."))));
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(scratch.read("music.dat"), lib);
  EXPECT_EQ(scratch.read("b.txt"), "B");
}

TEST_F(DatabindTest, DiskFullSkipsTheRestOfThatEntryOnly) {
  scratch.write("music.dat", library({plain("a.txt", std::string(10000, 'a')), plain("b.txt", "B")}));
  e2e::Options options;
  options.env["DOSRT_FAULT"] = "write:1";
  e2e::Result r = run({"x", "music.dat"}, options);
  EXPECT_EQ(r.out, printed(extraction("music.dat", "DATABINDフォーマット level.2",
                                      "a.txt                extracting Disk full?\n\n" + extracting("b.txt", "."))));
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(scratch.read("b.txt"), "B");
}

TEST_F(DatabindTest, DiskFullMarksTheBytesWritten) {
  scratch.write("music.dat", library({plain("a.txt", std::string(10000, 'a'))}));
  e2e::Options options;
  options.env["DOSRT_FAULT"] = "write-after:5000";
  e2e::Result r = run({"x", "music.dat"}, options);
  EXPECT_EQ(r.out, printed(extraction("music.dat", "DATABINDフォーマット level.2",
                                      "a.txt                extracting ..Disk full?\n\n")));
  EXPECT_EQ(r.status, 255);
}

TEST_F(DatabindTest, TargetThatCannotBeMadeEndsTheRun) {
  scratch.write("music.dat", library({plain("a.txt", "A"), plain("b.txt", "B")}));
  e2e::Options options;
  options.env["DOSRT_FAULT"] = "create:1";
  e2e::Result r = run({"x", "music.dat"}, options);
  EXPECT_EQ(r.out, printed(std::string("★DATABIND extracting... music.dat\nDATABINDフォーマット level.2\n") +
                           "a.txt                extracting Can't make a file.\n"));
  EXPECT_EQ(r.status, 255);
  EXPECT_FALSE(scratch.exists("b.txt"));
}

TEST_F(DatabindTest, EntryCutShortIsNotExtracted) {
  scratch.write("music.dat", "Db2\x1A" + plain("a.txt", "A") + entry_header(0x20, 0, 0, 100, "cut.txt") + "abc");
  e2e::Result r = run({"x", "music.dat"});
  EXPECT_EQ(r.out, printed(extraction("music.dat", "DATABINDフォーマット level.2", extracting("a.txt", "."))));
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("cut.txt"), std::string::npos) << r.err;
  EXPECT_FALSE(scratch.exists("cut.txt"));
}

TEST_F(DatabindTest, WrongFormsEndWithStatusZero) {
  scratch.write("f.bin", "plain text");
  e2e::Result r = run({"x", "f.bin"});
  EXPECT_EQ(r.out, printed("★DATABIND extracting... f.bin\nフォーマットが違います。\n\n"));
  EXPECT_EQ(r.status, 0);
  e2e::Result missing = run({"x", "none.dat"});
  EXPECT_EQ(missing.out, printed("★DATABIND extracting... none.dat\nファイルが見つかりません.\n"));
  EXPECT_EQ(missing.status, 255);
}

}  // namespace
}  // namespace dbt
