// Names DOS reads as devices, given to the programs: each run reaches the
// device, and a host file of that name is neither read, written, cut,
// bundled nor replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/e2e.h"

namespace {

struct Case {
  const char* name;
  std::vector<std::string> command;  // the program, then its arguments
  std::string stays;                 // a host file named like the device
};

class DeviceNames : public ::testing::TestWithParam<Case> {};

TEST_P(DeviceNames, NeverReachAHostFile) {
  const Case& c = GetParam();
  e2e::Scratch s;
  s.write("a.txt", "a");
  s.write(c.stays, "host file");
  const std::vector<std::string> args(c.command.begin() + 1, c.command.end());
  const e2e::Result r = s.run(c.command[0], args);
  EXPECT_TRUE(r.status < 128 || r.status == 255) << "ended by a signal: " << r.status << r.err;
  EXPECT_EQ(s.read(c.stays), "host file") << r.out << r.err;
  if (s.exists("out.dat")) {
    EXPECT_EQ(s.read("out.dat").find("host file"), std::string::npos) << "bundled";
    EXPECT_NE(r.err.find("aux.txt: skipped by the directory search"), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, DeviceNames,
    ::testing::Values(Case{"databind extends NUL", {"databind", "a", "NUL", "a.txt"}, "NUL"},
                      Case{"databind extends nul in lower case", {"databind", "a", "nul", "a.txt"}, "nul"},
                      Case{"databind bundles no file named like a device", {"databind", "a", "out.dat", "*.txt"}, "aux.txt"},
                      Case{"databind lists PRN", {"databind", "l", "prn.dat"}, "prn.dat"},
                      Case{"bankman library NUL", {"bankman", "NUL", "+a"}, "NUL.lis"},
                      Case{"bankman object CON", {"bankman", "lib", "+con"}, "con.sbj"},
                      Case{"tuneconv song CON", {"tuneconv", "con"}, "con.bgm"}),
    [](const ::testing::TestParamInfo<Case>& info) { return test_support::case_name(info.param.name); });

}  // namespace
