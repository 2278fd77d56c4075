// Standard output that cannot be written (a full disk, a closed descriptor):
// every program still does its file work as it would have, then ends
// non-zero with a note on standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/e2e.h"

namespace {

struct Case {
  const char* what;
  std::string command;  // a shell command line, run in a scratch folder with a kernel
  const char* made;     // what the run makes, compared with a run whose output goes:
                        // a file, "drvstat" for the drivers it lists, "" for nothing
  int failure_status;
};

class UnwritableOutput : public ::testing::TestWithParam<Case> {
 protected:
  // Runs the case's command with its standard output sent where redirect says.
  e2e::Result run(const e2e::Scratch& s, const std::string& redirect) const {
    const Case& c = GetParam();
    for (const char* file : {"song.bgm", "a.txt"}) {
      s.write(file, "hello\n");
      std::filesystem::last_write_time(s.path(file), std::filesystem::file_time_type{});
    }
    s.write("piano.sbj", e2e::read_file(e2e::source("samples/bankman/piano.sbj")));
    s.write("probe.qdr", e2e::read_file(e2e::fixture("probe.qdr")));
    EXPECT_EQ(s.run("dosrt", {"kernel"}).status, 0);
    e2e::Options options;
    options.env["TMP"] = s.dir().string();
    options.env["DOSRT_CLOCK"] = "1994-03-05 13:07:42";
    options.env["PATH"] = e2e::program("dosrt").parent_path().string() + ":/usr/bin:/bin";
    return e2e::run_in(s.dir(), "/bin/sh", {"-c", "exec " + c.command + " " + redirect}, options);
  }
};

TEST_P(UnwritableOutput, EndsNonZeroWithANoteAfterTheFileWork) {
  const Case& c = GetParam();
  e2e::Scratch reference;
  const e2e::Result ok = run(reference, "");
  ASSERT_EQ(ok.status, 0) << ok.out << ok.err;
  for (const char* redirect : {">/dev/full", ">&-"}) {
    SCOPED_TRACE(redirect);
    e2e::Scratch s;
    const e2e::Result r = run(s, redirect);
    EXPECT_EQ(r.status, c.failure_status) << r.err;
    EXPECT_NE(r.err.find("dosrt: standard output could not be written ("), std::string::npos) << r.err;
    const std::string made = c.made;
    if (made == "drvstat") {
      EXPECT_EQ(s.run("drvstat", {}).out, reference.run("drvstat", {}).out);
    } else if (!made.empty()) {
      EXPECT_EQ(s.read(made), reference.read(made));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, UnwritableOutput,
    ::testing::Values(Case{"drvload", "drvload probe", "drvstat", 255},
                      Case{"drvstat", "drvstat", "", 255},
                      Case{"bankman", "bankman lib +piano", "lib.lis", 1},
                      Case{"databind", "databind a out.dat a.txt", "out.dat", 255},
                      Case{"tuneconv", "tuneconv song", "song01.mmd", 255},
                      Case{"dosrt", "dosrt mem", "", 255},
                      Case{"help", "databind --help", "", 255}),
    test_support::NameFromWhat{});

}  // namespace
