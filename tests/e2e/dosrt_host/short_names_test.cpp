// DOS's 8.3 rule is kept, but never silently: a name the rule cuts gets a
// note saying what it became, and a cut name that is not found gets a note
// when the longer host name exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/e2e.h"

namespace {

struct Case {
  const char* what;
  std::string command;             // a shell command line, run in a scratch folder
  std::vector<std::string> notes;  // the lines expected on standard error, in order
  std::string absent;              // a part standard error must not hold
};

class ShortNames : public ::testing::TestWithParam<Case> {};

TEST_P(ShortNames, AreNeverCutSilently) {
  const Case& c = GetParam();
  e2e::Scratch s;
  s.write("grandpianoforte.sbj", e2e::read_file(e2e::source("samples/bankman/piano.sbj")));
  s.write("averylongsongname.bgm", "");
  s.write("averylon.qdr", e2e::read_file(e2e::fixture("probe.qdr")));
  s.write("driverwithlongname.qdr", e2e::read_file(e2e::fixture("probe.qdr")));
  ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
  e2e::Options options;
  options.env["PATH"] = e2e::program("dosrt").parent_path().string() + ":/usr/bin:/bin";
  options.env["TMP"] = s.dir().string();
  const e2e::Result r = e2e::run_in(s.dir(), "/bin/sh", {"-c", "exec " + c.command}, options);
  size_t from = 0;
  for (const std::string& note : c.notes) {
    const size_t at = r.err.find(note + "\n", from);
    EXPECT_NE(at, std::string::npos) << note << "\nin:\n" << r.err;
    if (at != std::string::npos) from = at + note.size();
  }
  if (!c.absent.empty()) {
    EXPECT_EQ(r.err.find(c.absent), std::string::npos) << r.err;
  }
}

const std::string kLonger = "' exists; DOS names have at most 8 characters and a 3-character extension";

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, ShortNames,
    ::testing::Values(
        Case{"bankman library", "bankman soundlibrary +grandpia",
             {"bankman: 'soundlibrary' is 'soundlib.lis' in DOS's 8.3 names"}, "grandpia'"},
        Case{"bankman object found under its cut name only", "bankman lib +grandpianoforte",
             {"bankman: 'grandpianoforte' is 'grandpia.sbj' in DOS's 8.3 names",
              "bankman: 'grandpia.sbj' was not found, but the longer host name 'grandpianoforte.sbj" + kLonger}, ""},
        Case{"bankman names that fit", "bankman lib +grandpia -piano", {}, "8.3"},
        Case{"tuneconv song", "tuneconv averylongsongname",
             {"tuneconv: 'averylongsongname' is 'averylon.bgm' in DOS's 8.3 names",
              "tuneconv: 'averylon.bgm' was not found, but the longer host name 'averylongsongname.bgm" + kLonger}, ""},
        Case{"drvload module that loads under its cut name", "drvload averylongname",
             {"drvload: 'averylongname' is 'averylon.qdr' in DOS's 8.3 names"}, "was not found"},
        Case{"drvload module not found under its cut name", "drvload driverwithlongname",
             {"drvload: 'driverwithlongname' is 'driverwi.qdr' in DOS's 8.3 names",
              "drvload: 'driverwi.qdr' was not found, but the longer host name 'driverwithlongname.qdr" + kLonger},
             ""},
        Case{"drvload extension past three characters", "drvload averylon.qdrx",
             {"drvload: 'averylon.qdrx' is 'averylon.qdr' in DOS's 8.3 names"}, ""}),
    test_support::NameFromWhat{});

}  // namespace
