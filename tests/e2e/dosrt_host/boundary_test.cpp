// The host boundary as a real program meets it: the code page chosen by the
// locale, a refused argument, a malformed fault setting.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/e2e.h"

namespace {

TEST(HostBoundary, Utf8LocaleShowsTheSameTextConverted) {
  e2e::Scratch s;
  e2e::Result cp932 = s.run("drvstat", {});
  e2e::Options utf8;
  utf8.unset = {"DOSRT_CODEPAGE"};
  utf8.env = {{"LANG", "C.UTF-8"}};
  e2e::Result converted = s.run("drvstat", {}, utf8);
  ASSERT_EQ(cp932.status, converted.status);
  // The viewer's message about a missing kernel holds Japanese text.
  ASSERT_TRUE(std::any_of(cp932.out.begin(), cp932.out.end(), [](char c) { return (unsigned char)c >= 0x80; }));
  EXPECT_NE(converted.out, cp932.out);
  EXPECT_EQ(e2e::sj(converted.out), cp932.out);
}

TEST(HostBoundary, ArgumentCp932CannotHoldIsRefusedBeforeTheProgramRuns) {
  e2e::Scratch s;
  e2e::Options utf8;
  utf8.env = {{"DOSRT_CODEPAGE", "utf-8"}};
  e2e::Result r = s.run("drvstat", {"ok", "😀"}, utf8);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("dosrt: argument 2 cannot be written in code page 932: 😀"), std::string::npos) << r.err;
}

TEST(HostBoundary, MalformedFaultSettingEndsTheRun) {
  e2e::Scratch s;
  e2e::Options bad;
  bad.env = {{"DOSRT_FAULT", "write-after:lots"}};
  e2e::Result r = s.run("drvstat", {}, bad);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("DOSRT_FAULT"), std::string::npos) << r.err;
}

}  // namespace
