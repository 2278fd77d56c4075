// The trace folds runs of identical lines into one count line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dosrt/base/fatal.h"
#include "dosrt/machine/trace.h"

namespace {

using dosrt::machine::trace;

TEST(TraceDeathTest, RunsOfIdenticalLinesEndInOneCountLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DOSRT_TRACE", "1", 1);
        for (int i = 0; i < 65536; ++i) trace("in port %04Xh -> FFh", 0x388);
        trace("int 16h AH=%02Xh", 1);
        trace("int 16h AH=%02Xh", 1);
        trace("in port %04Xh -> FFh", 0x388);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "^dosrt: trace: in port 0388h -> FFh\n"
      "dosrt: trace: in port 0388h -> FFh \\(repeated 65535 more times\\)\n"
      "dosrt: trace: int 16h AH=01h\n"
      "dosrt: trace: int 16h AH=01h \\(repeated 1 more time\\)\n"
      "dosrt: trace: in port 0388h -> FFh\n$");
}

TEST(TraceDeathTest, TheCountGoesOutBeforeAFatalMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DOSRT_TRACE", "1", 1);
        for (int i = 0; i < 3; ++i) trace("int 16h AH=01h");
        dosrt::base::fatal("watchdog");
      },
      ::testing::ExitedWithCode(255),
      "AH=01h\ndosrt: trace: int 16h AH=01h \\(repeated 2 more times\\)\ndosrt: watchdog\n$");
}

TEST(TraceDeathTest, SilentUnlessAskedFor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DOSRT_TRACE");
        trace("int 16h AH=01h");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
