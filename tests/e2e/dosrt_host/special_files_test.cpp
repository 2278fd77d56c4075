// Files that never end (a FIFO without a writer) where a program expects a
// file it reads: each program reports it as a file it cannot open, at once,
// and later runs are not kept waiting for the machine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/e2e.h"

namespace {

using e2e::sj;

struct Case {
  const char* what;
  const char* program;
  std::vector<std::string> args;  // "PROBE" stands for the probe driver's path
  const char* fifo;               // planted in the folder the run starts in
  std::string expected;           // a part of standard output
  int status;
};

class SpecialFiles : public ::testing::TestWithParam<Case> {};

TEST_P(SpecialFiles, AreRefusedAsFilesThatCannotBeOpened) {
  const Case& c = GetParam();
  e2e::Scratch s;
  ASSERT_EQ(::mkfifo(s.path(c.fifo).c_str(), 0600), 0);
  ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
  std::vector<std::string> args = c.args;
  for (std::string& a : args)
    if (a == "PROBE") a = e2e::fixture("probe.qdr").string();
  e2e::Options options;
  options.env["TMP"] = s.dir().string();
  options.timeout_seconds = 20;
  const e2e::Result r = s.run(c.program, args, options);
  EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out << r.err;
  EXPECT_EQ(r.status, c.status) << r.err;
  const e2e::Result after = s.run("drvstat", {}, options);
  EXPECT_EQ(after.err.find("waiting"), std::string::npos) << after.err;
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, SpecialFiles,
    ::testing::Values(
        Case{"a driver file load", "drvload", {"PROBE", "/f1=pipe.dat"}, "pipe.dat", "load1 AX=FFFF", 0},
        Case{"a driver file", "drvload", {"pipe.qdr"}, "pipe.qdr", sj("'pipe.qdr' が open できません。"), 1},
        Case{"a bankman object", "bankman", {"lib", "+song"}, "song.sbj", "Warning: file not found 'song'.\n", 0},
        Case{"a databind file", "databind", {"a", "out.dat", "part.txt"}, "part.txt",
             sj("ファイルが見つかりません.\n"), 255},
        Case{"a tuneconv song", "tuneconv", {"song"}, "song.bgm", "Can't open file 'song.bgm'\n", 255}),
    test_support::NameFromWhat{});

}  // namespace
