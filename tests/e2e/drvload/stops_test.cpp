// Driver code that a PC would not go on from ends the loader's call at once
// with a message naming the instruction and where it is, status 255 and the
// machine image left as it was; a hooked interrupt 6 still runs.  The trace
// of a polling loop folds into a few lines.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/e2e.h"

namespace {

class Stops : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"stop6.qdr", "hook6.qdr", "div0.qdr", "bound.qdr", "soft6.qdr", "poll.qdr"})
      s.write(d, e2e::read_file(e2e::fixture(d)));
    ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
  }
  e2e::Scratch s;
};

TEST_F(Stops, AFaultNobodyHookedEndsTheCallAndKeepsNothing) {
  struct Row { const char* driver; const char* message; };
  for (Row r : {Row{"stop6.qdr", "dosrt: invalid opcode 0F 01 at [0-9A-F]{4}:[0-9A-F]{4}: an instruction the 80186 does "
                                 "not have \\(interrupt 6 is not hooked\\)\n"},
                Row{"div0.qdr", "dosrt: divide overflow at [0-9A-F]{4}:[0-9A-F]{4} \\(F7 F1\\)\n"},
                Row{"bound.qdr", "dosrt: BOUND range exceeded at [0-9A-F]{4}:[0-9A-F]{4} \\(62 06\\)\n"}}) {
    const std::string before = s.read("machine");
    e2e::Options options;
    options.env["DOSRT_WATCHDOG"] = "100000";  // a stop that waited for the watchdog would say so
    const e2e::Result run = s.run("drvload", {r.driver}, options);
    EXPECT_EQ(run.status, 255) << r.driver;
    EXPECT_TRUE(std::regex_search(run.err, std::regex(std::string("^") + r.message))) << run.err;
    EXPECT_EQ(run.err.find("watchdog"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("before\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("after"), std::string::npos) << run.out;
    EXPECT_EQ(s.read("machine"), before) << r.driver << ": the image is left as it was";
  }
}

// A hooked interrupt 6 runs; INT 6 and INT 5 from software come back.
TEST_F(Stops, WhatIsNoFaultGoesOn) {
  struct Row { const char* driver; const char* out; const char* id; };
  for (Row r : {Row{"hook6.qdr", "before\nint 6 ran\n", "HOOK6"}, Row{"soft6.qdr", "before\nafter\n", "SOFT6"}}) {
    const e2e::Result run = s.run("drvload", {r.driver});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(r.out), std::string::npos) << run.out;
    EXPECT_NE(s.run("drvstat", {}).out.find(r.id), std::string::npos) << r.driver;
  }
}

TEST_F(Stops, TheTraceFoldsAPollingLoop) {
  e2e::Options options;
  options.env["DOSRT_TRACE"] = "1";
  const e2e::Result run = s.run("drvload", {"poll.qdr"}, options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "dosrt: trace: int 21h AH=09h print string\n"
            "dosrt: trace: in port 0388h -> FFh (no device)\n"
            "dosrt: trace: in port 0388h -> FFh (no device) (repeated 999 more times)\n"
            "dosrt: trace: int 16h AH=01h check for key\n"
            "dosrt: trace: int 16h AH=01h check for key (repeated 999 more times)\n");
}

// Interrupt 6 in the trace: the one that stops, named before the message.
TEST_F(Stops, TheTraceNamesInterrupt6) {
  e2e::Options options;
  options.env["DOSRT_TRACE"] = "1";
  const e2e::Result run = s.run("drvload", {"stop6.qdr"}, options);
  EXPECT_NE(run.err.find("dosrt: trace: int 06h invalid opcode\ndosrt: invalid opcode 0F 01"), std::string::npos)
      << run.err;
}

}  // namespace
